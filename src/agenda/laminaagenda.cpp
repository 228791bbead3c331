#include "agenda/laminaagenda.h"

#include "agenda/semana.h"
#include "agenda/vistasagenda.h"

#include <QPainter>
#include <QStyleOptionViewItem>

#include <memory>

lamina::Lamina laminaAgenda(const Agenda &agenda, bool soloEnCasa) {
    lamina::Lamina l;
    l.titulo = QStringLiteral("Agenda de la semana");
    l.subtitulo = semana::titulo(agenda.lunes);
    if (soloEnCasa)
        l.subtitulo += QStringLiteral(" · solo en casa");
    l.datosDe = agenda.edad.guardada.isValid() ? agenda.edad.guardada : agenda.edad.red;
    l.nombreArchivo =
        QStringLiteral("burnaleda-semana-") + agenda.lunes.toString(QStringLiteral("yyyy-MM-dd"));

    auto modelo = std::make_shared<ModeloAgenda>();
    modelo->ponAgenda(agenda, soloEnCasa);
    auto delegado = std::make_shared<DelegadoAgenda>();
    QStyleOptionViewItem opcion;
    opcion.font = lamina::fuente();
    opcion.palette.setColor(QPalette::Text, Qt::white);
    opcion.state = QStyle::State_Enabled;
    opcion.rect = QRect(0, 0, int(lamina::anchoContenido), 0);
    for (int i = 0; i < modelo->rowCount(); ++i) {
        const QModelIndex indice = modelo->index(i);
        lamina::Fila f;
        f.alto = delegado->sizeHint(opcion, indice).height();
        f.pinta = [modelo, delegado, opcion, i](QPainter &p, const QRectF &caja) {
            QStyleOptionViewItem o = opcion;
            o.rect = caja.toRect();
            delegado->paint(&p, o, modelo->index(i));
        };
        f.textosPintados = indice.data(Qt::DisplayRole).toString().split(u'\n');
        l.filas.append(f);
    }
    if (l.filas.isEmpty())
        l.filas.append(lamina::titulo(QStringLiteral("Ningún partido esta semana")));
    return l;
}
