/*
 * Builds the JSON that stands in for the data service's replies. One-row builders (`persona`,
 * `gol`, `tarjeta`, `cambio`) feed the lists in `alineacion` and `acta`, and `conDatos` wraps a
 * finished value as a reply body. The rows hang together by player id, so changing an id in one
 * list also means changing it in the others. Each call returns a fresh value, which a test may
 * alter without touching the next one.
 */
#pragma once

// A finished match as the competition data service gives it, for the match tests: home team
// "10", away team "20"; names that need cleaning everywhere.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace prueba {

// Takes any JSON value, not just an array, so a test can also send a `datos` of the wrong kind. An
// array `[1]` gives `{"datos":[1]}`.
inline QByteArray conDatos(const QJsonValue &datos) {
    return QJsonDocument(QJsonObject{{QStringLiteral("datos"), datos}})
        .toJson(QJsonDocument::Compact);
}

// The match's entry in the team page's lists.
inline QJsonObject entrada(const QString &id = QStringLiteral("55")) {
    // The 2-1 score agrees with the goals in `acta`: two by team "10", one by team "20".
    return {{"id_partido", id}, {"resultado_local", "2"}, {"resultado_visitante", "1"}};
}

inline QJsonObject previa() {
    // The names mix dots, a double space and a twice-escaped ampersand: `&amp;amp;` becomes
    // `&amp;` after one decoding and `&` only after a second.
    return {{"nombre_local", "C.D.  Burnaleda"},
            {"nombre_visitante", "U.D. Sur &amp;amp; Norte"},
            {"id_local", "10"},
            {"estado_partido", "Finalizado"},
            {"fecha", "15/10/2023"},
            {"hora", "17:30:00"},
            {"imagen_local", ""},
            {"imagen_visitante", ""},
            {"nombre_estadio", "Municipal de Burnaleda"},
            {"direccion", "Calle Mayor 1"},
            {"google_maps", "https://maps.google.com/?q=40.1,-3.2"}};
}

inline QJsonObject persona(const QString &id, const QString &equipo, const QString &nombre,
                           const QString &dorsal, const QString &tipo = QStringLiteral("Jugador"),
                           const QString &titular = QStringLiteral("1")) {
    // Numbers and flags are texts here; tests that want another JSON kind overwrite the field.
    return {{"id_jugador", id},    {"id_equipo", equipo}, {"nombre_jugador", nombre},
            {"tipo_humano", tipo}, {"titular", titular},  {"dorsal", dorsal},
            {"es_capitan", "0"},   {"es_portero", "0"}};
}

// Home: Ana (starter, 9), Marta (substitute, 14), the coach; away: Eva (starter, 1), Luis
// (substitute, 12), a delegate.
inline QJsonArray alineacion() {
    // Order matters: tests cut this list after two or three entries and alter the one at index 5.
    // The teams alternate at first, so position does not tell the side.
    return {persona("1", "10", "Ana  P.", "9"),
            persona("4", "20", "Eva", "1"),
            persona("2", "10", "Marta &amp;eacute;", "14", "Jugador", "0"),
            persona("5", "20", "Luis", "12", "Jugador", "0"),
            persona("3", "10", "Mister  X.", "0", "Entrenador", "0"),
            persona("6", "20", "Delegado", "0", "Delegado", "0")};
}

inline QJsonObject gol(const QString &equipo, const QString &id, const QString &nombre,
                       const QString &dorsal, const QString &minuto) {
    return {{"id_equipo", equipo}, {"id_jugador", id}, {"nombre_jugador", nombre},
            {"dorsal", dorsal},    {"minuto", minuto}, {"comentario", ""}};
}

inline QJsonObject tarjeta(const QString &id, const QString &nombre, const QString &dorsal,
                           const QString &tipo, const QString &minuto) {
    // Carries no team id, so the side can only be found by looking up the player in the line-ups.
    return {{"id_jugador", id},
            {"nombre_jugador", nombre},
            {"dorsal", dorsal},
            {"tipo", tipo},
            {"minuto", minuto}};
}

inline QJsonObject cambio(const QString &entra, const QString &nombreEntra,
                          const QString &dorsalEntra, const QString &sale,
                          const QString &nombreSale, const QString &dorsalSale,
                          const QString &minuto) {
    return {
        {"id_entrante", entra}, {"nombre_entrante", nombreEntra}, {"dorsal_entrante", dorsalEntra},
        {"id_saliente", sale},  {"nombre_saliente", nombreSale},  {"dorsal_saliente", dorsalSale},
        {"minuto", minuto}};
}

// Ana scores twice, Eva once; Ana gets a yellow; Marta comes on for Ana, Luis for Eva.
inline QJsonObject acta() {
    return {{"goles",
             QJsonArray{gol("10", "1", "Ana  P.", "9", "12"), gol("20", "4", "Eva.", "1", "40"),
                        gol("10", "1", "Ana  P.", "9", "77")}},
            {"amonestaciones", QJsonArray{tarjeta("1", "Ana  P.", "9", "Tarjeta Amarilla", "30")}},
            {"sustituciones",
             QJsonArray{cambio("2", "Marta &amp;eacute;", "14", "1", "Ana  P.", "9", "60"),
                        cambio("5", "Luis.", "12", "4", "Eva", "1", "70")}}};
}

} // namespace prueba
