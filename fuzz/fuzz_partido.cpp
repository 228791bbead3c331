// The match record fed arbitrary replies: the preview, the line-up and the match record (the
// input's three parts, split at the byte 0x1E), decoded and split by side as the match load does,
// then read into the rows the match page shows. None of it may crash, hang or read out of bounds.
#include "core/errores.h"
#include "core/json.h"
#include "match/filaspartido.h"
#include "match/partido.h"
#include "match/reparto.h"
#include "service/peticion.h"

#include <QJsonArray>

#include <cstddef>
#include <cstdint>

namespace {

// As the load reads a body in its charset; bytes that are not UTF-8 still go on as Latin-1, so
// that the decoders see them too.
QString texto(const QByteArray &bytes) {
    try {
        return decodificaCuerpo(bytes, "application/json; charset=utf-8");
    } catch (const std::exception &) {
        return QString::fromLatin1(bytes);
    }
}

void leeFilas(const Partido &partido) {
    partidoVisible(partido);
    cabeceraPartido(partido);
    const CampoPartido campo = campoPartido(partido.previa);
    if (campo.mapa)
        direccionMapa(*campo.mapa);
    for (int lado = 0; lado < 2; ++lado) {
        for (const ParLados *par : {&partido.titulares, &partido.suplentes, &partido.tecnicos})
            for (const QJsonValue &v : (*par)[lado])
                filaAlineado(v.toObject());
        for (const QJsonValue &v : partido.goles[lado])
            filaGol(v.toObject());
        filasTarjetas(partido.amonestaciones[lado]);
        for (const QJsonValue &v : partido.sustituciones[lado])
            filaCambio(v.toObject());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
    const QByteArray bytes(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    const QList<QByteArray> partes = bytes.split('\x1e');
    const QString previa = texto(partes.value(0));
    const QString alineacionTexto = texto(partes.value(1));
    const QString actaTexto = texto(partes.value(2));

    // The entry the team page hands over may be anything the service sent.
    try {
        const QJsonValue entrada = json::documento(previa);
        Partido desdeEntrada(entrada.isArray() ? entrada.toArray().at(0).toObject()
                                               : entrada.toObject());
        horaPartido(json::texto(desdeEntrada.resumen, QLatin1String("hora")));
    } catch (const json::FormaInvalida &) {
    } catch (const ErrorTipo &) {
    }

    Partido partido(QJsonObject{{QStringLiteral("id_partido"), QStringLiteral("1")},
                                {QStringLiteral("resultado_local"), QStringLiteral("2")},
                                {QStringLiteral("resultado_visitante"), QStringLiteral("-")}});
    partido.estado = 2;
    leePrevia(partido, previa);

    QJsonArray alineacion;
    try {
        alineacion = json::listaDatos(alineacionTexto);
    } catch (const json::FormaInvalida &) {
    }
    QJsonArray copia = alineacion;
    try {
        leeActa(partido, alineacion, actaTexto);
    } catch (const json::FormaInvalida &) {
    }
    leeFilas(partido);

    // The split on its own, whatever the preview held.
    try {
        reparteAlineacion(copia, QStringLiteral("10"));
        const QJsonArray acta = json::listaDatos(actaTexto);
        if (!acta.isEmpty())
            reparteIncidencias(json::objetoEn(acta, 0), copia, QStringLiteral("10"));
    } catch (const json::FormaInvalida &) {
    }
    return 0;
}
