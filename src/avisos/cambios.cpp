#include "avisos/cambios.h"

#include "agenda/agenda.h"

#include <QHash>
#include <QJsonObject>

namespace {

bool jugado(const FilaPartido &f) {
    return !f.local.resultado.isEmpty() && f.local.resultado != u"-" &&
           !f.visitante.resultado.isEmpty() && f.visitante.resultado != u"-";
}

QString marcador(const FilaPartido &f) {
    return f.local.resultado + u'\u2013' + f.visitante.resultado;
}

// Within the seven days from `hoy`, by the old or the new date: a match moved out of the week
// is news too.
bool enLaSemana(const QString &fecha, QDate hoy) {
    const QDate dia = diaDeFecha(fecha);
    return dia.isValid() && dia >= hoy && dia < hoy.addDays(7);
}

QString rival(const FilaPartido &f) {
    return f.local.propio ? f.visitante.nombre : f.local.nombre;
}

} // namespace

QString textoNuevaFecha(const QString &fecha) {
    static const char16_t *const dias[] = {u"lunes",   u"martes", u"miércoles", u"jueves",
                                           u"viernes", u"sábado", u"domingo"};
    const QDate dia = diaDeFecha(fecha);
    if (!dia.isValid())
        return QStringLiteral("fecha por determinar");
    const QString texto =
        QString::fromUtf16(dias[dia.dayOfWeek() - 1]) + u' ' + QString::number(dia.day());
    const QTime hora = horaDeFecha(fecha);
    if (!hora.isValid())
        return texto + QStringLiteral(", hora por determinar");
    return texto + QStringLiteral(" a las ") + hora.toString(QStringLiteral("HH:mm"));
}

QList<CambioPartido> cambiosPartidos(const QJsonArray &anteriores, const QJsonArray &nuevos,
                                     const QString &idEquipo, const QString &equipoClub,
                                     const QDateTime &ahora, const QTimeZone &zona) {
    QHash<QString, FilaPartido> antes;
    for (const FilaPartido &f : filasPartido(anteriores, idEquipo))
        if (!f.idPartido.isEmpty() && f.idPartido != u"-1")
            antes.insert(f.idPartido, f);
    const QDate hoy = ahora.toTimeZone(zona).date();

    QList<CambioPartido> cambios;
    for (const FilaPartido &f : filasPartido(nuevos, idEquipo)) {
        const auto anterior = antes.constFind(f.idPartido);
        if (anterior == antes.cend())
            continue;
        CambioPartido c;
        c.idEquipo = idEquipo;
        c.equipoClub = equipoClub;
        c.fila = f;
        if (jugado(f) && (!jugado(*anterior) || marcador(f) != marcador(*anterior))) {
            c.tipo = CambioPartido::Tipo::Resultado;
            c.clave = u"resultado|" + f.idPartido + u'|' + marcador(f);
            c.texto =
                u"Resultado: " + f.local.nombre + u' ' + marcador(f) + u' ' + f.visitante.nombre;
            cambios << c;
        }
        if (f.fecha != anterior->fecha && !jugado(f) &&
            (enLaSemana(f.fecha, hoy) || enLaSemana(anterior->fecha, hoy))) {
            c.tipo = CambioPartido::Tipo::Horario;
            c.clave = u"horario|" + f.idPartido + u'|' + f.fecha;
            c.texto = u"Cambio de horario: " + equipoClub + u" \u2013 " + rival(f) +
                      u", ahora el " + textoNuevaFecha(f.fecha);
            if (!diaDeFecha(f.fecha).isValid())
                c.texto = u"Cambio de horario: " + equipoClub + u" \u2013 " + rival(f) +
                          u", ahora con fecha por determinar";
            cambios << c;
        }
    }
    return cambios;
}

std::optional<CambioPartido> cambioCampo(const QString &anterior, const QString &nuevo,
                                         const FilaPartido &fila, const QString &idEquipo,
                                         const QString &equipoClub, const QDateTime &ahora,
                                         const QTimeZone &zona) {
    if (anterior.isEmpty() || nuevo.isEmpty() || anterior == nuevo ||
        !enLaSemana(fila.fecha, ahora.toTimeZone(zona).date()) || fila.idPartido.isEmpty() ||
        fila.idPartido == u"-1")
        return std::nullopt;
    CambioPartido c;
    c.tipo = CambioPartido::Tipo::Campo;
    c.idEquipo = idEquipo;
    c.equipoClub = equipoClub;
    c.fila = fila;
    c.clave = u"campo|" + fila.idPartido + u'|' + nuevo;
    c.texto =
        u"Cambio de campo: " + equipoClub + u" \u2013 " + rival(fila) + u", ahora en " + nuevo;
    return c;
}
