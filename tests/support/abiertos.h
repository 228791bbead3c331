#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// How many descriptors this process holds on the file `ruta` and the files named after it
// (SQLite's journal and shared memory beside a database).
inline int abiertosEn(const QString &ruta) {
    const QString archivo = QFileInfo(ruta).canonicalFilePath();
    int n = 0;
    const QFileInfoList descriptores =
        QDir(QStringLiteral("/proc/self/fd"))
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &d : descriptores)
        n += !archivo.isEmpty() && d.symLinkTarget().startsWith(archivo);
    return n;
}
