#pragma once

#include <QString>

// Decodes HTML character references: decimal and hexadecimal numeric ones, and the named ones
// whose character is in the Latin-1 range or common ASCII punctuation (with the legacy forms
// without ";"). An ampersand that begins none of these is copied. Stateless, shared.
QString unescape(QStringView texto);

// Display form of a name from the competition data service.
QString fixName(const QString &nombre);

// Display form of a date-time text of the service: "d/m/y", "d/m/y hh:mm",
// "d/m/y por determinar." or "Fecha indeterminada".
QString fixFecha(const QString &fecha);
