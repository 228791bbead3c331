/*
 * Builds the errors of a load and turns a caught one into text.
 */
#include "core/errores.h"

ErrorCarga::ErrorCarga(QString texto) : _texto(std::move(texto)), _utf8(_texto.toUtf8()) {}

Excepcion::Excepcion(const QString &mensaje)
    : ErrorCarga(QStringLiteral("Exception: ") + mensaje) {}

QString textoError(std::exception_ptr error) {
    try {
        // A null pointer cannot be rethrown; it falls through to the unknown error.
        if (error)
            std::rethrow_exception(error);
    } catch (const ErrorCarga &e) {
        return e.texto();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Error desconocido");
}
