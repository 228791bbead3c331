#include "agenda/laminaagenda.h"

#include "agenda/semana.h"
#include "agenda/vistasagenda.h"
#include "federacion/archivo.h"

#include <memory>

lamina::Lamina laminaAgenda(const Agenda &agenda, bool soloEnCasa) {
    lamina::Lamina l;
    l.titulo = QStringLiteral("Agenda de la semana");
    l.subtitulo = semana::titulo(agenda.lunes);
    if (soloEnCasa)
        l.subtitulo += QStringLiteral(" · solo en casa");
    l.datosDe = agenda.edad.guardada.isValid() ? agenda.edad.guardada : agenda.edad.red;
    l.nombreArchivo = nombreArchivo(QStringLiteral("burnaleda semana ") +
                                    agenda.lunes.toString(QStringLiteral("yyyy-MM-dd")));

    auto modelo = std::make_shared<ModeloAgenda>();
    modelo->ponAgenda(agenda, soloEnCasa);
    l.filas = lamina::filasLista(modelo, std::make_shared<DelegadoAgenda>(), [modelo](int i) {
        return modelo->index(i).data(Qt::DisplayRole).toString().split(u'\n');
    });
    if (l.filas.isEmpty())
        l.filas.append(lamina::titulo(QStringLiteral("Ningún partido esta semana")));
    return l;
}
