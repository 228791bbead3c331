// The team page's rows read from arbitrary replies: the input is the page's team id up to the
// first newline, the group's last matchday up to the second, then a reply body. Its list (the
// body itself or its `datos`) is read as every kind of row, taken raw and through the setters
// that clean it, as the tabs read the record.
#include "team/equipo.h"
#include "team/filasequipo.h"

#include "lista.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

namespace {

void leeFilas(const QJsonArray &l, const QString &idEquipo, const QString &lastJor) {
    QStringList jornadas;
    for (const FilaPartido &f : filasPartido(l, idEquipo)) {
        f.tieneDetalles();
        f.subtituloPartidos();
        f.seLista(l.size(), lastJor);
        parteCompeticion(f.competicion);
        jornadas << f.jornada;
    }
    saltoUltimaJornada(jornadas, lastJor, 1000.0);
    saltoUltimaJornada(jornadas, lastJor, 0.0);
    for (const FilaJornada &j : filasJornada(l))
        j.etiqueta();
    filasClasificacion(l, idEquipo);
    filasGoleador(l);
    filasPersona(l);
    for (const OpcionCompeticion &o : opcionesCompeticion(l))
        etiquetaCompeticion(o.etiqueta);
    nombresCompeticion(l);
    for (const QJsonValue &v : l) {
        for (const FilaEquipacion &parte : filasEquipacion(v)) {
            muestrasColor(parte.colores);
            muestrasColor(parte.descripcion);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
    const QByteArray bytes(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    const QList<QByteArray> partes = bytes.split('\n');
    const QString idEquipo = QString::fromUtf8(partes.value(0));
    const QString lastJor = QString::fromUtf8(partes.value(1));
    const qsizetype inicio = partes.value(0).size() + partes.value(1).size() + 2;
    const QByteArray cuerpo = bytes.mid(inicio);

    leeFilas(listaDeCuerpo(cuerpo), idEquipo, lastJor);
    muestrasColor(idEquipo);

    tuEquipo.reset();
    Equipo equipo;
    const QString texto = QString::fromUtf8(cuerpo);
    equipo.setPartidos(texto);
    equipo.setClasificacion(texto);
    equipo.setJornadas(texto);
    equipo.setScorers(texto);
    equipo.setTeam(texto);
    for (const QJsonArray *l : {&equipo.partidos, &equipo.clasificacion, &equipo.jornadas,
                                &equipo.scorers, &equipo.jugadores, &equipo.tecnicos})
        leeFilas(*l, idEquipo, lastJor);
    filasEquipacion(equipo.team);
    return 0;
}
