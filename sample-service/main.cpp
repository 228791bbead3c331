// burnaleda-sample-service: the club script and the competition data service, played on
// 127.0.0.1 from a generated season, for running the app and for benchmarks and fault tests.
#include "destacados.h"
#include "directo.h"
#include "fallos.h"
#include "generador.h"
#include "servidor.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

// Checks the options first, then generates the season, and ends either by printing the summary or
// by serving requests in the event loop. A rejected option and a port that can't be opened both
// exit with 2.
int main(int argc, char *argv[]) {
    // The images are drawn into memory: no display and no platform plugin are needed.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"burnaleda-sample-service"_s);

    QCommandLineParser cli;
    cli.setApplicationDescription(
        u"Sample club server and competition data service for Burnaleda CF, on 127.0.0.1.\n"
        "Fault items (comma-separated): endpoint=NAME|club|img|* (required), id=VALUE, status=N, "
        "delay-ms=N, drop, cut, hang, body=garbage|html|truncated|empty|wrong-types|huge, "
        "bad-charset, charset=latin1, no-charset, times=N."_s);
    cli.addHelpOption();
    // Kept as text because it is used twice, in the help and as the option's default value, so the
    // two can't disagree.
    const QString puertoPorOmision = QString::number(BURNALEDA_SAMPLE_PORT);
    const QCommandLineOption puerto(u"port"_s,
                                    u"Port to listen on (default "_s + puertoPorOmision + u")."_s,
                                    u"N"_s, puertoPorOmision);
    const QCommandLineOption retraso(u"delay-ms"_s, u"Delay every reply by N milliseconds."_s,
                                     u"N"_s, u"0"_s);
    const QCommandLineOption fallo(u"fault"_s,
                                   u"Answer matching requests with a fault "
                                   "(repeatable), e.g. endpoint=team,status=500."_s,
                                   u"FAULT"_s);
    const QCommandLineOption registro(u"log"_s, u"Print one line per request."_s);
    const QCommandLineOption resumen(u"summary"_s,
                                     u"Print the club's teams and identifiers worth a look, "
                                     "then exit."_s);
    const QCommandLineOption hoy(u"hoy"_s,
                                 u"The day the season stands at, AAAA-MM-DD: matches up to it are "
                                 "played, the calendar laid out around it (default 2025-02-13)."_s,
                                 u"AAAA-MM-DD"_s);
    const QCommandLineOption hora(
        u"hora"_s,
        u"The time of day, HH:MM, the season's day starts at: its finished matches publish their "
        "results from then on, and a match of the coming week moves its kick-off (default: the "
        "wall clock's time)."_s,
        u"HH:MM"_s);
    const QCommandLineOption rapido(u"reloj-rapido"_s,
                                    u"The season's day runs N times as fast as the wall clock "
                                    "(default 1)."_s,
                                    u"N"_s, u"1"_s);
    cli.addOptions({puerto, retraso, fallo, registro, resumen, hoy, hora, rapido});
    // process() ends the program itself for --help, an unknown option or a missing value. The code
    // below only sees a command line that could be parsed.
    cli.process(app);

    // Reports on stderr, which leaves stdout to the summary, and returns the exit code, so that
    // `return falla(...)` both explains and stops.
    const auto falla = [](const QString &mensaje) {
        std::fprintf(stderr, "burnaleda-sample-service: %s\n", qPrintable(mensaje));
        return 2;
    };
    // Shared by the conversions below: each one overwrites it, so it has to be tested before the
    // next conversion.
    bool ok = false;
    const uint numeroPuerto = cli.value(puerto).toUInt(&ok);
    // toUInt already refuses "-1" and text. The upper limit is what makes the later cast to
    // quint16 lossless; 0 is accepted.
    if (!ok || numeroPuerto > 65535)
        return falla(u"--port must be a number from 0 to 65535"_s);
    const int ms = cli.value(retraso).toInt(&ok);
    if (!ok || ms < 0)
        return falla(u"--delay-ms must be a whole number of milliseconds"_s);

    // The wall clock's time stands only when --hora is absent. A time that doesn't exist, such as
    // 25:00, gives an invalid QTime and is refused.
    QTime horaInicio = QTime::currentTime();
    if (cli.isSet(hora)) {
        horaInicio = QTime::fromString(cli.value(hora), u"HH:mm"_s);
        if (!horaInicio.isValid())
            return falla(u"--hora must be a time HH:MM"_s);
    }
    const double velocidad = cli.value(rapido).toDouble(&ok);
    // Written as !(velocidad >= 1) so that "nan" is refused too: any comparison with it is false,
    // and velocidad < 1 would let it through. "0.5" fails the same test, and "inf" fails the upper
    // limit.
    if (!ok || !(velocidad >= 1) || velocidad > 100000)
        return falla(u"--reloj-rapido must be a number from 1 to 100000"_s);

    // Stays a null date when --hoy isn't given, and generaTemporada receives it like that.
    QDate dia;
    if (cli.isSet(hoy)) {
        dia = QDate::fromString(cli.value(hoy), Qt::ISODate);
        if (!dia.isValid())
            return falla(u"--hoy must be a date AAAA-MM-DD"_s);
    }
    muestra::Temporada temporada = muestra::generaTemporada(muestra::semillaPorDefecto, dia);
    // Takes the day from the generated season and not from `dia`, which may be null.
    const QDateTime inicio(temporada.hoy, horaInicio);
    // The summary needs no server, so it is printed before one exists and no port is opened. Its
    // Directo gets the same season, start and speed that enDirecto would work with.
    if (cli.isSet(resumen)) {
        QString texto = muestra::resumen(temporada);
        const muestra::Directo directo(temporada, inicio, velocidad);
        texto +=
            u"\nThe day as it goes by, from "_s + inicio.toString(u"yyyy-MM-dd HH:mm"_s) + u":\n"_s;
        for (const auto &p : directo.publicaciones())
            texto += u"  result of match "_s + p.partido + u" at "_s +
                     p.momento.toString(u"HH:mm"_s) + u'\n';
        // No line is written when the lookup of the moved match finds nothing. The old kick-off is
        // read from the season and the new one from `directo`.
        if (const muestra::Partido *m = temporada.partido(directo.partidoMovido()))
            texto += u"  match "_s + m->id + u" ("_s + m->local + u" v "_s + m->visitante +
                     u") on "_s + m->fecha.toString(Qt::ISODate) + u" moves from "_s +
                     m->hora.toString(u"HH:mm"_s) + u" to "_s +
                     directo.horaNueva().toString(u"HH:mm"_s) + u" at "_s +
                     directo.momentoCambio().toString(u"HH:mm"_s) + u'\n';
        std::fputs(qPrintable(texto), stdout);
        return 0;
    }

    // The season is handed over here and must not be read afterwards; `inicio` was worked out
    // before for that reason.
    muestra::ServidorMuestra servidor(std::move(temporada));
    // The clock, the delay, the log and the faults are all set before escucha(), so that the first
    // request already meets them.
    servidor.enDirecto(inicio, velocidad);
    servidor.setRetrasoMs(ms);
    servidor.setRegistro(cli.isSet(registro));
    // --fault can be repeated, and the faults are added in the order given. One that can't be read
    // stops the program with the parser's own message, before the port is opened.
    for (const QString &texto : cli.values(fallo)) {
        QString error;
        const auto f = muestra::Fallo::lee(texto, &error);
        if (!f)
            return falla(u"--fault "_s + texto + u": "_s + error);
        servidor.anadeFallo(*f);
    }
    if (!servidor.escucha(quint16(numeroPuerto)))
        return falla(u"cannot listen on 127.0.0.1:"_s + QString::number(numeroPuerto));
    // Printed only once the port is open, so a script can wait for this line before it sends
    // requests.
    std::fprintf(stderr,
                 "burnaleda-sample-service on %s (club script /velmor/velmor.php, "
                 "data service /federacion)\n",
                 qPrintable(servidor.base()));
    return app.exec();
}
