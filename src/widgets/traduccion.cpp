/*
 * Loads Qt's Spanish catalogue and installs it only if loading succeeds; otherwise the translator
 * is deleted at once.
 */
#include "widgets/traduccion.h"

#include <QCoreApplication>
#include <QTranslator>

QTranslator *instalaTraduccionQt(QCoreApplication *app, const QString &carpeta) {
    auto *traductor = new QTranslator(app);
    if (!traductor->load(QStringLiteral("qtbase_es"), carpeta)) {
        delete traductor;
        return nullptr;
    }
    QCoreApplication::installTranslator(traductor);
    return traductor;
}
