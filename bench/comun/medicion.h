#pragma once

// Shared by the benchmark programs. Every figure is a ratio of two medians measured interleaved
// in one run: the machine is shared, so absolute times are not comparable between runs.
#include "generador.h"
#include "servidor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace medicion {

// The environment of a process of the app in a run: offscreen, its folders under `hogar`, so
// that the user's preferences and store are never read or written.
inline QProcessEnvironment entornoDeRonda(const QString &hogar) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), hogar + QStringLiteral("/config"));
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), hogar + QStringLiteral("/data"));
    entorno.insert(QStringLiteral("XDG_CACHE_HOME"), hogar + QStringLiteral("/cache"));
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), hogar);
    return entorno;
}

// Wall time of one whole process in ms, or -1 when it did not end well.
inline double ejecutaProceso(const QString &programa, const QStringList &argumentos,
                             const QProcessEnvironment &entorno) {
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    QElapsedTimer reloj;
    reloj.start();
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(90000)) {
        proceso.kill();
        proceso.waitForFinished();
        std::fprintf(stderr, "%s did not finish\n", qPrintable(programa));
        return -1;
    }
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        std::fprintf(stderr, "%s ended with code %d:\n%s\n", qPrintable(programa),
                     proceso.exitCode(), proceso.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

inline double mediana(QList<double> valores) {
    if (valores.isEmpty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const qsizetype n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

// The rounds a program runs: the number it was started with, or its default.
inline int rondas(int argc, char **argv, int porDefecto) {
    return argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : porDefecto;
}

// The medians of the two sides of a figure, measured in turns A B B A so that neither side
// always goes first; none when a side failed (returned a negative time).
struct Medianas {
    double a, b;
};
template <typename LadoA, typename LadoB>
std::optional<Medianas> alternadas(int veces, LadoA ladoA, LadoB ladoB) {
    QList<double> tiemposA, tiemposB;
    for (int i = 0; i < veces; ++i) {
        const bool aPrimero = i % 2 == 0;
        const double t1 = aPrimero ? ladoA() : ladoB();
        const double t2 = aPrimero ? ladoB() : ladoA();
        if (t1 < 0 || t2 < 0)
            return std::nullopt;
        tiemposA.append(aPrimero ? t1 : t2);
        tiemposB.append(aPrimero ? t2 : t1);
    }
    return Medianas{mediana(tiemposA), mediana(tiemposB)};
}

// One untimed round of each side first (libraries and files in the page cache, first
// connections, a store filled), then alternadas.
template <typename LadoA, typename LadoB>
std::optional<Medianas> alternadasTrasCalentar(int veces, LadoA ladoA, LadoB ladoB) {
    if (ladoA() < 0 || ladoB() < 0)
        return std::nullopt;
    return alternadas(veces, ladoA, ladoB);
}

// The one-minute load average, to say how busy the machine was while measuring.
inline QString cargaMedia() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine().split(' ').value(0));
}

// Peak resident set size of this process in kB (VmHWM), or -1.
inline qint64 picoRssKb() {
    // /proc files have no size: read them whole rather than to atEnd().
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Drops the two notes the offscreen platform prints on every run (no runtime directory, no size
// hints for windows); everything else still reaches standard error.
inline void callaAvisosDePlataforma() {
    static QtMessageHandler anterior = nullptr;
    anterior = qInstallMessageHandler(
        [](QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
            if (texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
                texto.startsWith(QLatin1String("This plugin does not support")))
                return;
            anterior(tipo, contexto, texto);
        });
}

// A request to the competition data service, as a bare client sends it.
struct Peticion {
    QString endpoint;
    QByteArray cuerpo;
};

// The floor of a load's network time: `peticiones` posted to `base` with at most `enVuelo` on
// their way, a client each, bodies read and dropped; false when one failed.
inline bool enviaDesnudas(const QString &base, const QList<Peticion> &peticiones, int enVuelo) {
    QEventLoop bucle;
    qsizetype siguiente = 0;
    int enCurso = 0;
    bool ok = true;
    std::vector<std::unique_ptr<QNetworkAccessManager>> clientes;
    std::function<void()> lanza = [&] {
        while (enCurso < enVuelo && siguiente < peticiones.size()) {
            const Peticion &p = peticiones.at(siguiente++);
            clientes.push_back(std::make_unique<QNetworkAccessManager>());
            QNetworkRequest peticion(QUrl(base + u"/federacion/" + p.endpoint));
            peticion.setRawHeader("Content-type",
                                  "application/x-www-form-urlencoded; charset=UTF-8");
            peticion.setRawHeader("User-agent", "BCF-Desk/1");
            QNetworkReply *respuesta = clientes.back()->post(peticion, p.cuerpo);
            ++enCurso;
            QObject::connect(respuesta, &QNetworkReply::finished, &bucle, [&, respuesta] {
                const int estado =
                    respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (respuesta->error() != QNetworkReply::NoError && estado != 404)
                    ok = false;
                respuesta->readAll();
                respuesta->deleteLater();
                --enCurso;
                if (siguiente < peticiones.size())
                    lanza();
                else if (enCurso == 0)
                    bucle.quit();
            });
        }
    };
    lanza();
    if (enCurso > 0)
        bucle.exec();
    return ok;
}

// The sample service in a thread of its own, as it would be in a process of its own, on the
// first free port of ten from `desde` (below the range handed out to outgoing connections).
class HiloServicio final : public QThread {
public:
    HiloServicio(quint16 desde, int retrasoMs) : _desde(desde), _retrasoMs(retrasoMs) {}
    ~HiloServicio() override {
        quit();
        wait();
    }

    // Starts it; the base address "http://127.0.0.1:<port>", or nothing when no port was free.
    std::optional<QString> arranca() {
        auto futuro = _puerto.get_future();
        start();
        const quint16 puerto = futuro.get();
        if (!puerto)
            return std::nullopt;
        return QStringLiteral("http://127.0.0.1:") + QString::number(puerto);
    }

    // The season it serves; valid once arranca() has returned.
    const muestra::Temporada &temporada() const { return *_temporada; }

protected:
    void run() override {
        muestra::ServidorMuestra servidor(muestra::generaTemporada());
        servidor.setRetrasoMs(_retrasoMs);
        _temporada = &servidor.temporada();
        quint16 puerto = 0;
        for (quint16 p = _desde; p < _desde + 10 && !puerto; ++p)
            puerto = servidor.escucha(p);
        _puerto.set_value(puerto);
        if (puerto)
            exec();
    }

private:
    quint16 _desde;
    int _retrasoMs;
    const muestra::Temporada *_temporada = nullptr;
    std::promise<quint16> _puerto;
};

} // namespace medicion
