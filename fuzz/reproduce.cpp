// Without libFuzzer: runs every file of the corpus folder given, then deterministic mutations of
// them (bytes flipped, cut, repeated), so that the decoders meet broken replies on every run.
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <random>

// Takes the place of libFuzzer's driver for the one fuzz target linked in: main loads the corpus,
// passes each file to the target as it is, then passes mutated copies of files picked at random. A
// target fails by ending the process, so reaching the final count means that no input did.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano);

namespace {

void prueba(const QByteArray &b) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()),
                           static_cast<size_t>(b.size()));
}

QByteArray muta(QByteArray b, std::mt19937 &azar) {
    const int cambios = 1 + static_cast<int>(azar() % 8);
    // An earlier cut can leave nothing, and the position below is a remainder by the size, so an
    // empty array has to end the loop.
    for (int i = 0; i < cambios && !b.isEmpty(); ++i) {
        const qsizetype pos = static_cast<qsizetype>(azar() % static_cast<uint32_t>(b.size()));
        switch (azar() % 5) {
        case 0:
            b[pos] = static_cast<char>(azar());
            break;
        case 1:
            b.truncate(pos);
            break;
        case 2:
            // Repeats up to 16 bytes in place: "abcd" at position 1 becomes "abcdbcd".
            b.insert(pos, b.mid(pos, 16));
            break;
        case 3:
            b.remove(pos, 1 + static_cast<qsizetype>(azar() % 8));
            break;
        default:
            b.insert(pos, "\"&amp;#x1F600;\\u0000{[");
            break;
        }
    }
    return b;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <carpeta del corpus> [mutaciones]\n", argv[0]);
        return 2;
    }
    const int mutaciones = argc > 2 ? std::atoi(argv[2]) : 20000;
    QList<QByteArray> semillas;
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    // Sorted by name because the generator picks seeds by index, so the order has to be the same
    // on every run.
    for (const QString &nombre : carpeta.entryList(QDir::Files, QDir::Name)) {
        QFile f(carpeta.filePath(nombre));
        if (f.open(QIODevice::ReadOnly))
            semillas << f.readAll();
    }
    if (semillas.isEmpty()) {
        std::fprintf(stderr, "corpus vacío\n");
        return 1;
    }
    for (const QByteArray &s : semillas)
        prueba(s);
    // The fixed seed gives the same mutations for the same corpus, so a failure can be repeated.
    std::mt19937 azar(20261217);
    for (int i = 0; i < mutaciones; ++i)
        prueba(muta(semillas[static_cast<qsizetype>(azar() % semillas.size())], azar));
    std::printf("%lld entradas sin fallos\n", static_cast<long long>(semillas.size() + mutaciones));
    return 0;
}
