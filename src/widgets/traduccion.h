#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

// Installs Qt's own Spanish catalogue (qtbase_es.qm from `carpeta`), so that the texts Qt writes
// itself, such as a refused connection's, read in Spanish like the rest of the app. Returns the
// translator, owned by `app`, or null when the catalogue is not there: Qt's texts then stay in
// English.
QTranslator *
instalaTraduccionQt(QCoreApplication *app,
                    const QString &carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
