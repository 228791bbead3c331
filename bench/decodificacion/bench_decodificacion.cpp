// What decoding a reply costs beyond reading its JSON: Equipo::setResultados on a results reply
// of about 5 MB (names and dates cleaned, every element written back), divided by
// QJsonDocument::fromJson of the same bytes. The reply is made of the sample season's own
// results, repeated, so that names carry the references and doubled spaces real ones do.
#include "medicion.h"

#include "service/peticion.h"
#include "servicio.h"
#include "team/equipo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr qsizetype tamanoObjetivo = 5 * 1024 * 1024;

// Every result of the season, over and over, until the reply is about 5 MB.
QByteArray respuestaGrande() {
    const muestra::Temporada temporada = muestra::generaTemporada();
    const muestra::Servicio servicio(temporada);
    QJsonArray partidos;
    for (const muestra::Grupo &g : temporada.grupos)
        for (const muestra::Jornada &j : g.jornadas) {
            const QByteArray cuerpo =
                servicio
                    .federacion(u"results"_qs, muestra::Formulario::lee(
                                                   "param_jornada=" + QByteArray::number(j.numero) +
                                                   "&param_id_grupo=" + g.id.toUtf8()))
                    .cuerpo;
            for (const QJsonValue &p :
                 QJsonDocument::fromJson(cuerpo).object().value(u"datos"_qs).toArray())
                partidos.append(p);
        }
    const qsizetype porPartido =
        QJsonDocument(partidos).toJson(QJsonDocument::Compact).size() / partidos.size();
    QJsonArray datos;
    for (qsizetype i = 0; i < tamanoObjetivo / porPartido; ++i)
        datos.append(partidos.at(i % partidos.size()));
    return QJsonDocument(QJsonObject{{u"datos"_qs, datos}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int veces = medicion::rondas(argc, argv, 21);

    const QByteArray cuerpo = respuestaGrande();
    const qsizetype elementos =
        QJsonDocument::fromJson(cuerpo).object().value(u"datos"_qs).toArray().size();
    // The loads hand the setter the body as text; reading it in its charset is the request's
    // part, timed apart.
    QElapsedTimer reloj;
    reloj.start();
    const QString texto = decodificaCuerpo(cuerpo, "application/json; charset=utf-8");
    const double msTexto = double(reloj.nsecsElapsed()) / 1e6;

    auto setter = [&]() -> double {
        Equipo equipo;
        reloj.restart();
        const bool ok = equipo.setResultados(texto);
        const double ms = double(reloj.nsecsElapsed()) / 1e6;
        if (!ok || equipo.resultados.size() != elementos) {
            std::fprintf(stderr, "setResultados did not store the reply\n");
            return -1;
        }
        return ms;
    };
    auto lector = [&]() -> double {
        reloj.restart();
        const QJsonDocument doc = QJsonDocument::fromJson(cuerpo);
        const double ms = double(reloj.nsecsElapsed()) / 1e6;
        return doc.isObject() ? ms : -1;
    };

    const auto medianas = medicion::alternadasTrasCalentar(veces, setter, lector);
    if (!medianas)
        return 1;
    const double mSetter = medianas->a, mLector = medianas->b;
    std::printf("P5 decoding ratio=%.3f setter-median=%.1fms fromJson-median=%.1fms runs=%d "
                "reply=%.1fMB matches=%lld to-text=%.1fms target<=1.5 load=%s\n",
                mSetter / mLector, mSetter, mLector, veces, double(cuerpo.size()) / 1048576.0,
                qlonglong(elementos), msTexto, qPrintable(medicion::cargaMedia()));
    return 0;
}
