#pragma once

#include <QColor>
#include <QPaintDevice>

#include <memory>

class QPainter;
class QPaintEngine;

// The light theme printed pages use. Sheets and lists paint for the dark screen; on paper their
// colours turn: dark surfaces become white and light stripes, texts dark ink, and the club's
// yellow stays only in lines and fills (a bar, a frame), never in a text.
namespace temaImpreso {

// A text's colour on paper: dark whatever it was, lighter greys staying a little lighter.
QColor tinta(const QColor &c);
// A line's: light greys and white dark; the yellow a deeper one that shows on white.
QColor trazo(const QColor &c);
// A fill's: dark surfaces light (black white, a card a light stripe); light fills as they were.
QColor relleno(const QColor &c);

} // namespace temaImpreso

// A device to paint on as on the screen: everything painted on it goes to `destino` (a painter
// already begun on a printer) with the colours of the print theme.
class HojaImpresa final : public QPaintDevice {
public:
    explicit HojaImpresa(QPainter &destino);
    ~HojaImpresa() override;
    Q_DISABLE_COPY_MOVE(HojaImpresa)

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metrica) const override;

private:
    QPaintDevice *_dispositivo;
    std::unique_ptr<QPaintEngine> _motor;
};
