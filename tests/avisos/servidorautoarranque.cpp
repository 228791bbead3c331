#include "servidoravisos.h"

// What the private bus starts when a notice is sent and no one serves it.
int main(int argc, char *argv[]) {
    return sirveNotificaciones(argc, argv);
}
