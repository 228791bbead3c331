#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Errors that end a load. A page shows `texto()`: "Exception: " + message for errors raised with
// a message, the description itself for everything else (transport, format, type, store).
class ErrorCarga : public std::exception {
public:
    explicit ErrorCarga(QString texto);
    QString texto() const { return _texto; }
    const char *what() const noexcept override { return _utf8.constData(); }

private:
    QString _texto;
    QByteArray _utf8;
};

// An error raised with a message by the application itself.
class Excepcion final : public ErrorCarga {
public:
    explicit Excepcion(const QString &mensaje);
};

// The HTTP exchange failed: no connection, reset, time-out, reply too large.
class ErrorRed final : public ErrorCarga {
public:
    using ErrorCarga::ErrorCarga;
};

// A reply body whose bytes are not valid in its charset.
class ErrorFormato final : public ErrorCarga {
public:
    using ErrorCarga::ErrorCarga;
};

// A decoded reply lacks a member where a text is required, or holds another kind of value.
class ErrorTipo final : public ErrorCarga {
public:
    using ErrorCarga::ErrorCarga;
};

// The preferences store could not be read or written.
class ErrorPreferencias final : public ErrorCarga {
public:
    using ErrorCarga::ErrorCarga;
};

// The text a page shows for whatever a load threw.
QString textoError(std::exception_ptr error);
