#include "agenda/agenda.h"

#include "agenda/semana.h"

#include <algorithm>

QString PartidoAgenda::textoHora() const {
    return hora.isValid() ? hora.toString(QStringLiteral("HH:mm"))
                          : QStringLiteral("por determinar");
}

QString PartidoAgenda::textoLugar() const {
    return enCasa() ? QStringLiteral("en casa") : QStringLiteral("fuera");
}

QString PartidoAgenda::resultado() const {
    const QString local = fila.local.resultado;
    const QString visitante = fila.visitante.resultado;
    // Not played: the lists show "-" (or nothing) for each side.
    if (local.isEmpty() || visitante.isEmpty() || local == u"-" || visitante == u"-")
        return {};
    return local + QStringLiteral(" - ") + visitante;
}

QString PartidoAgenda::textoCampo() const {
    return uneCampo(campo, direccion);
}

QString uneCampo(const QString &campo, const QString &direccion) {
    if (campo.isEmpty())
        return direccion;
    if (direccion.isEmpty())
        return campo;
    return campo + QStringLiteral(", ") + direccion;
}

QString PartidoAgenda::texto() const {
    QStringList lineas;
    QString cabecera = textoHora() + QStringLiteral(" · ") + equipoClub +
                       QStringLiteral(" contra ") + rival() + QStringLiteral(", ") + textoLugar();
    if (const QString r = resultado(); !r.isEmpty())
        cabecera += QStringLiteral(" · ") + r;
    lineas << cabecera;
    if (const QString c = textoCampo(); !c.isEmpty())
        lineas << c;
    if (!fila.competicion.isEmpty())
        lineas << fila.competicion;
    return lineas.join(u'\n');
}

QString Agenda::textoProgreso() const {
    return QStringLiteral("Cargando %1 de %2 equipos").arg(equiposCargados).arg(equipos);
}

QList<FilaAgenda> filasAgenda(const Agenda &agenda, bool soloEnCasa) {
    QList<FilaAgenda> filas;
    for (const QString &nombre : agenda.fallidos)
        filas.append({FilaAgenda::Tipo::Fallo, nombre + QStringLiteral(": datos no disponibles")});

    QList<qsizetype> orden;
    for (qsizetype i = 0; i < agenda.partidos.size(); ++i) {
        const PartidoAgenda &p = agenda.partidos.at(i);
        if (semana::contieneDia(agenda.lunes, p.dia) && (!soloEnCasa || p.enCasa()))
            orden << i;
    }
    std::stable_sort(orden.begin(), orden.end(), [&](qsizetype a, qsizetype b) {
        const PartidoAgenda &x = agenda.partidos.at(a);
        const PartidoAgenda &y = agenda.partidos.at(b);
        if (x.dia != y.dia)
            return x.dia < y.dia;
        if (x.hora.isValid() != y.hora.isValid())
            return x.hora.isValid();
        if (x.hora != y.hora)
            return x.hora < y.hora;
        return x.equipoClub < y.equipoClub;
    });
    QDate dia;
    for (const qsizetype i : std::as_const(orden)) {
        const PartidoAgenda &p = agenda.partidos.at(i);
        if (p.dia != dia) {
            dia = p.dia;
            filas.append({FilaAgenda::Tipo::Dia, semana::tituloDia(dia)});
        }
        filas.append({FilaAgenda::Tipo::Partido, p.texto(), i});
    }
    return filas;
}

QDate diaDeFecha(const QString &fecha) {
    const QStringList partes = fecha.section(u' ', 0, 0).split(u'/');
    if (partes.size() != 3)
        return {};
    bool okD = false, okM = false, okA = false;
    const int d = partes[0].toInt(&okD);
    const int m = partes[1].toInt(&okM);
    const int a = partes[2].toInt(&okA);
    if (!okD || !okM || !okA)
        return {};
    return QDate(a, m, d);
}

QTime horaDeFecha(const QString &fecha) {
    const QStringList partes = fecha.section(u' ', 1, 1).split(u':');
    if (partes.size() != 2)
        return {};
    bool okH = false, okM = false;
    const int h = partes[0].toInt(&okH);
    const int m = partes[1].toInt(&okM);
    // Hour "00" is how the service says the time is not fixed yet.
    if (!okH || !okM || h == 0)
        return {};
    return QTime(h, m);
}

#include "moc_agenda.cpp"
