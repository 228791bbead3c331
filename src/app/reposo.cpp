/*
 * Gives memory back to the system in two ways: on Linux it drops the resident file pages of the
 * SQLite and Qt SQL libraries, found through the process's own mappings, and with glibc it trims
 * the freed heap. The libraries stay mapped, so their next use only loads the pages again.
 */
#include "app/reposo.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// A mapping as /proc/self/smaps describes it.
struct Mapeo {
    quintptr inicio = 0;
    quintptr fin = 0;
    QByteArray permisos;
    QByteArray archivo;
    // Pages copied on write: their contents are no longer the file's.
    bool copiadas = false;
};

// A header line opens an entry and the field lines after it complete the last one. When smaps
// cannot be opened the list is empty and no page is dropped.
QList<Mapeo> mapeos() {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    QList<Mapeo> lista;
    for (const QByteArray &linea : smaps.readAll().split('\n')) {
        const QByteArrayList campos = linea.simplified().split(' ');
        // "7f12a000-7f12b000 r-xp 00000000 08:01 1234 /usr/lib/libsqlite3.so.0", then its fields.
        const qsizetype guion = campos.value(0).indexOf('-');
        // A field line such as "Rss: 12 kB" has no dash in its first word, which tells it from a
        // header.
        if (guion > 0 && campos.size() >= 5 && campos.value(1).size() == 4) {
            bool inicioBien = false, finBien = false;
            Mapeo m;
            m.inicio = campos[0].left(guion).toULongLong(&inicioBien, 16);
            m.fin = campos[0].mid(guion + 1).toULongLong(&finBien, 16);
            m.permisos = campos[1];
            // Without a slash lastIndexOf gives -1, so the whole text is kept; a mapping with no
            // file gets an empty name.
            m.archivo = campos.value(5).mid(campos.value(5).lastIndexOf('/') + 1);
            if (inicioBien && finBien && m.fin > m.inicio)
                lista.append(m);
        } else if (!lista.isEmpty() && campos.value(0) == "Anonymous:" && campos.value(1) != "0") {
            lista.last().copiadas = true;
        }
    }
    return lista;
}

} // namespace

void devuelveMemoria() {
#ifdef Q_OS_LINUX
    const QByteArrayList delAlmacen{"libsqlite3.so", "libqsqlite.so", "libQt6Sql.so"};
    for (const Mapeo &m : mapeos()) {
        // Private, never written: dropped pages come back from the file as they were.
        const bool limpio = m.permisos[1] == '-' && m.permisos[3] == 'p' && !m.copiadas;
        // Compared by prefix, so that "libsqlite3.so.0" matches "libsqlite3.so" whatever its
        // version suffix.
        if (limpio && std::any_of(delAlmacen.cbegin(), delAlmacen.cend(),
                                  [&](const QByteArray &b) { return m.archivo.startsWith(b); }))
            madvise(reinterpret_cast<void *>(m.inicio), m.fin - m.inicio, MADV_DONTNEED);
    }
#endif
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
