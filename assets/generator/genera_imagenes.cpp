// Draws the club crest, the loading picture and the match icons and writes them as PNG files.
// The PNGs are committed; run this (target regenera_imagenes) only when the artwork changes.
//
//   burnaleda_genera_imagenes <folder> [--hoja <file.png>]
//
// --hoja also writes a contact sheet with every image at the sizes the app shows them.

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Club colours.
const QColor amarillo(0xFD, 0xD8, 0x35);
const QColor amarilloClaro(0xFF, 0xEB, 0x3B);
const QColor amarilloOscuro(0xF9, 0xA8, 0x25);
const QColor negro(0x12, 0x12, 0x12);

const QSize tamIcono(120, 120);
const QSize tamEscudo(320, 384);
const QSize tamEscudoInfo(720, 860);

QImage lienzo(QSize tam) {
    QImage img(tam, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void suaviza(QPainter &p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The area of `forma` farther than `d` from its edge.
QPainterPath encoge(const QPainterPath &forma, qreal d) {
    QPainterPathStroker trazo;
    trazo.setWidth(2 * d);
    trazo.setJoinStyle(Qt::RoundJoin);
    return forma.subtracted(trazo.createStroke(forma)).simplified();
}

// ---------------------------------------------------------------------------------------------
// Letters "BCF", built from rectangles and arcs so the crest does not depend on installed fonts.
// Each letter lies in a box of height `A` starting at x = 0; each returns its advance. Path
// unions flatten curves into lines at the path's own scale, hence the large box.

constexpr qreal A = 1000;
constexpr qreal grosorLetra = 0.23 * A;

// A bowl of the B: square on the left, round on the right, with its counter cut out.
QPainterPath panza(qreal y0, qreal alto, qreal ancho) {
    const qreal r = alto / 2;
    QPainterPath fuera;
    fuera.moveTo(0, y0);
    fuera.lineTo(ancho - r, y0);
    fuera.arcTo(QRectF(ancho - 2 * r, y0, 2 * r, 2 * r), 90, -180);
    fuera.lineTo(0, y0 + alto);
    fuera.closeSubpath();

    const qreal s = grosorLetra;
    const qreal ri = r - s;
    QPainterPath dentro;
    dentro.moveTo(s, y0 + s);
    dentro.lineTo(ancho - r, y0 + s);
    dentro.arcTo(QRectF(ancho - r - ri, y0 + s, 2 * ri, 2 * ri), 90, -180);
    dentro.lineTo(s, y0 + alto - s);
    dentro.closeSubpath();
    return fuera.subtracted(dentro);
}

qreal letraB(QPainterPath &destino, qreal x) {
    const qreal s = grosorLetra;
    const qreal altoArriba = (A + s) / 2 - 0.02 * A;
    QPainterPath b;
    b.addRect(0, 0, s, A);
    b = b.united(panza(0, altoArriba, 0.64 * A));
    b = b.united(panza(altoArriba - s, A - (altoArriba - s), 0.70 * A));
    destino.addPath(b.translated(x, 0));
    return 0.70 * A;
}

qreal letraC(QPainterPath &destino, qreal x) {
    const qreal s = grosorLetra;
    const qreal ancho = 0.70 * A;
    const qreal radio = 0.33 * A;
    QPainterPath fuera;
    fuera.addRoundedRect(QRectF(0, 0, ancho, A), radio, radio);
    QPainterPath dentro;
    dentro.addRoundedRect(QRectF(s, s, ancho - 2 * s, A - 2 * s), radio - 0.8 * s, radio - 0.8 * s);
    QPainterPath boca;
    boca.addRect(QRectF(ancho / 2, 0.35 * A, ancho, 0.30 * A));
    destino.addPath(fuera.subtracted(dentro).subtracted(boca).translated(x, 0));
    return ancho;
}

qreal letraF(QPainterPath &destino, qreal x) {
    const qreal s = grosorLetra;
    QPainterPath asta, arriba, medio;
    asta.addRect(0, 0, s, A);
    arriba.addRect(0, 0, 0.60 * A, s);
    medio.addRect(0, 0.42 * A, 0.50 * A, s);
    destino.addPath(asta.united(arriba).united(medio).translated(x, 0));
    return 0.60 * A;
}

// "BCF" centred in `caja`, as tall as the box allows.
QPainterPath siglas(const QRectF &caja) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    const qreal espacio = 0.13 * A;
    qreal x = 0;
    x += letraB(p, x) + espacio;
    x += letraC(p, x) + espacio;
    x += letraF(p, x);
    const qreal escala = std::min(caja.height() / A, caja.width() / x);
    QTransform t;
    t.translate(caja.center().x() - x * escala / 2, caja.center().y() - A * escala / 2);
    t.scale(escala, escala);
    return t.map(p);
}

// ---------------------------------------------------------------------------------------------
// Football: a truncated icosahedron projected onto a sphere, one pentagon facing the viewer.

struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(double k, V3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
double punto(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 unitario(V3 a) {
    return (1 / std::sqrt(punto(a, a))) * a;
}

struct Balon {
    std::vector<V3> vertices;
    std::vector<std::array<int, 5>> pentagonos;
    std::vector<std::pair<int, int>> aristas;
};

Balon construyeBalon() {
    const double phi = (1 + std::sqrt(5.0)) / 2;
    Balon b;
    // Cyclic permutations of the three sign families give the 60 vertices.
    const std::array<V3, 3> bases = {V3{0, 1, 3 * phi}, V3{1, 2 + phi, 2 * phi},
                                     V3{phi, 2, 2 * phi + 1}};
    for (const V3 &base : bases) {
        for (int signos = 0; signos < 8; ++signos) {
            const V3 v{signos & 1 ? -base.x : base.x, signos & 2 ? -base.y : base.y,
                       signos & 4 ? -base.z : base.z};
            if (base.x == 0 && (signos & 1)) // -0 repeats +0
                continue;
            b.vertices.push_back(v);
            b.vertices.push_back({v.y, v.z, v.x});
            b.vertices.push_back({v.z, v.x, v.y});
        }
    }
    for (size_t i = 0; i < b.vertices.size(); ++i)
        for (size_t j = i + 1; j < b.vertices.size(); ++j) {
            const V3 d = b.vertices[i] + (-1.0) * b.vertices[j];
            if (std::abs(punto(d, d) - 4) < 1e-6)
                b.aristas.emplace_back(int(i), int(j));
        }
    // One pentagon around each vertex of the icosahedron (0, ±1, ±phi).
    for (int signos = 0; signos < 4; ++signos) {
        const V3 v{0, signos & 1 ? -1.0 : 1.0, signos & 2 ? -phi : phi};
        for (const V3 &dir : {v, V3{v.y, v.z, v.x}, V3{v.z, v.x, v.y}}) {
            const V3 u = unitario(dir);
            std::vector<std::pair<double, int>> cercanos;
            for (size_t i = 0; i < b.vertices.size(); ++i)
                cercanos.emplace_back(-punto(unitario(b.vertices[i]), u), int(i));
            std::sort(cercanos.begin(), cercanos.end());
            // Order the five corners around the face.
            const V3 e1 = unitario(b.vertices[cercanos[0].second] +
                                   (-punto(b.vertices[cercanos[0].second], u)) * u);
            std::vector<std::pair<double, int>> vuelta;
            for (int k = 0; k < 5; ++k) {
                const V3 w = b.vertices[cercanos[k].second];
                const V3 e2{u.y * e1.z - u.z * e1.y, u.z * e1.x - u.x * e1.z,
                            u.x * e1.y - u.y * e1.x};
                vuelta.emplace_back(std::atan2(punto(w, e2), punto(w, e1)), cercanos[k].second);
            }
            std::sort(vuelta.begin(), vuelta.end());
            std::array<int, 5> cara{};
            for (int k = 0; k < 5; ++k)
                cara[k] = vuelta[k].second;
            b.pentagonos.push_back(cara);
        }
    }
    return b;
}

// Turns the ball so that the pentagon around (0, 1, phi) faces the viewer, then by `giroZ`
// about the line of sight.
V3 gira(V3 v, double giroZ) {
    const double phi = (1 + std::sqrt(5.0)) / 2;
    const double t = std::atan2(1.0, phi);
    V3 r{v.x, v.y * std::cos(t) - v.z * std::sin(t), v.y * std::sin(t) + v.z * std::cos(t)};
    return {r.x * std::cos(giroZ) - r.y * std::sin(giroZ),
            r.x * std::sin(giroZ) + r.y * std::cos(giroZ), r.z};
}

struct ColoresBalon {
    QColor piel, sombra, parche, costura, contorno;
};

void pintaBalon(QPainter &p, QPointF centro, qreal radio, const ColoresBalon &c, qreal contorno) {
    static const Balon b = construyeBalon();
    // Angle that puts a corner of the front pentagon straight up.
    static const double giroZ = [] {
        double angulo = 0, z = -1;
        for (const auto &cara : b.pentagonos) {
            const V3 esquina = unitario(gira(b.vertices[size_t(cara[0])], 0));
            if (esquina.z > z) {
                z = esquina.z;
                angulo = std::atan2(esquina.y, esquina.x);
            }
        }
        return std::numbers::pi / 2 - angulo;
    }();

    const auto proyecta = [&](V3 v) {
        V3 u = unitario(gira(v, giroZ));
        if (u.z < 0) // behind the ball: pin it to the outline
            u = unitario(V3{u.x, u.y, 0});
        return QPointF(centro.x() + radio * u.x, centro.y() - radio * u.y);
    };
    const auto curva = [&](V3 a, V3 bb, int pasos, std::vector<QPointF> &destino) {
        for (int k = 0; k < pasos; ++k) {
            const double t = double(k) / pasos;
            destino.push_back(proyecta((1 - t) * a + t * bb));
        }
    };

    p.save();
    QPainterPath disco;
    disco.addEllipse(centro, radio, radio);
    QRadialGradient luz(centro + QPointF(-0.35 * radio, -0.4 * radio), 1.5 * radio);
    luz.setColorAt(0, c.piel);
    luz.setColorAt(0.55, c.piel);
    luz.setColorAt(1, c.sombra);
    p.fillPath(disco, luz);
    p.setClipPath(disco, Qt::IntersectClip);

    p.setPen(QPen(c.costura, radio * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto &[i, j] : b.aristas) {
        const V3 a = b.vertices[size_t(i)], bb = b.vertices[size_t(j)];
        if (unitario(gira(a, giroZ)).z <= 0 && unitario(gira(bb, giroZ)).z <= 0)
            continue;
        std::vector<QPointF> puntos;
        curva(a, bb, 12, puntos);
        puntos.push_back(proyecta(bb));
        p.drawPolyline(puntos.data(), int(puntos.size()));
    }

    p.setPen(Qt::NoPen);
    p.setBrush(c.parche);
    for (const auto &cara : b.pentagonos) {
        if (std::none_of(cara.begin(), cara.end(),
                         [&](int i) { return gira(b.vertices[size_t(i)], giroZ).z > 0; }))
            continue;
        std::vector<QPointF> puntos;
        for (int k = 0; k < 5; ++k)
            curva(b.vertices[size_t(cara[k])], b.vertices[size_t(cara[(k + 1) % 5])], 12, puntos);
        p.drawPolygon(puntos.data(), int(puntos.size()));
    }
    p.restore();

    if (contorno > 0) {
        p.setPen(QPen(c.contorno, contorno));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centro, radio, radio);
    }
}

// ---------------------------------------------------------------------------------------------
// Crest.

// Straight sides, a slightly hollow top and a pointed base.
QPainterPath formaEscudo(const QRectF &r) {
    const qreal w = r.width(), h = r.height();
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.quadTo(r.left() + w / 2, r.top() + 0.10 * h, r.right(), r.top());
    p.lineTo(r.right(), r.top() + 0.52 * h);
    p.cubicTo(r.right(), r.top() + 0.80 * h, r.left() + 0.70 * w, r.top() + 0.90 * h,
              r.left() + w / 2, r.bottom());
    p.cubicTo(r.left() + 0.30 * w, r.top() + 0.90 * h, r.left(), r.top() + 0.80 * h, r.left(),
              r.top() + 0.52 * h);
    p.closeSubpath();
    return p;
}

// The crest inside `r` (the shield's own box, about 0.83 wide per unit of height).
void pintaEscudo(QPainter &p, const QRectF &r) {
    const qreal w = r.width(), h = r.height();
    const QPainterPath forma = formaEscudo(r);
    const QPainterPath anillo = encoge(forma, 0.055 * w);
    const QPainterPath campo = encoge(forma, 0.085 * w);

    p.fillPath(forma, negro);
    p.fillPath(anillo, amarillo);

    p.fillPath(campo, amarillo);

    // The chief and the bend are cut to the field as paths, not by clipping, so that the
    // scalable icon (SVG keeps no clip) draws the same.
    // Black chief carrying the initials.
    const qreal finJefe = r.top() + 0.31 * h;
    QPainterPath jefe;
    jefe.addRect(QRectF(r.left(), r.top(), w, finJefe - r.top()));
    p.fillPath(campo.intersected(jefe), negro);

    // Black bend through the ball, from the left flank down to the right of the point; it stays
    // clear of the chief so the two read as separate pieces.
    const QPointF centroBalon(r.left() + 0.5 * w, r.top() + 0.62 * h);
    QPainterPath banda;
    banda.addRect(QRectF(-w, -0.10 * w, 2 * w, 0.20 * w));
    QTransform giro;
    giro.translate(centroBalon.x(), centroBalon.y());
    giro.rotate(27);
    p.fillPath(campo.intersected(giro.map(banda)), negro);

    p.fillPath(siglas(QRectF(r.left() + 0.17 * w, r.top() + 0.10 * h, 0.66 * w, 0.155 * h)),
               amarillo);

    // The ball sits on the bend, ringed in yellow so it stands off the black.
    const qreal radioBalon = 0.19 * w;
    p.setPen(Qt::NoPen);
    p.setBrush(amarillo);
    p.drawEllipse(centroBalon, radioBalon + 0.045 * w, radioBalon + 0.045 * w);
    p.setBrush(negro);
    p.drawEllipse(centroBalon, radioBalon + 0.015 * w, radioBalon + 0.015 * w);
    pintaBalon(p, centroBalon, radioBalon,
               {QColor(0xFF, 0xFF, 0xFF), QColor(0xD6, 0xD6, 0xD6), negro, QColor(0x50, 0x50, 0x50),
                negro},
               0);
}

// The crest, drawn at `ancho` pixels wide: the title bar's needs a sixth of the full drawing's
// pixels, and it is decoded on the way to the first frame.
QImage escudo(int anchura = tamEscudo.width()) {
    const qreal factor = qreal(anchura) / tamEscudo.width();
    QImage img = lienzo((QSizeF(tamEscudo) * factor).toSize());
    QPainter p(&img);
    suaviza(p);
    p.scale(factor, factor);
    const qreal alto = tamEscudo.height() - 12;
    const qreal ancho = tamEscudo.width() - 12;
    pintaEscudo(p, QRectF((tamEscudo.width() - ancho) / 2, 6, ancho, alto));
    return img;
}

QString familiaTitulo() {
    for (const QString &f : {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                             QStringLiteral("DejaVu Sans")})
        if (QFontDatabase::hasFamily(f))
            return f;
    return QString();
}

// The loading picture, drawn at `ancho` pixels wide: a screen of 1x needs fewer than 720, and
// decoding the picture is on the way to the first frame.
QImage escudoInfo(int ancho = tamEscudoInfo.width()) {
    const qreal factor = qreal(ancho) / tamEscudoInfo.width();
    QImage img = lienzo((QSizeF(tamEscudoInfo) * factor).toSize());
    QPainter p(&img);
    suaviza(p);
    p.scale(factor, factor);
    const qreal W = tamEscudoInfo.width(), H = tamEscudoInfo.height();
    const qreal altoEscudo = 0.73 * H;
    const qreal anchoEscudo = altoEscudo * (tamEscudo.width() - 12.0) / (tamEscudo.height() - 12.0);
    pintaEscudo(p, QRectF((W - anchoEscudo) / 2, 0.02 * H, anchoEscudo, altoEscudo));

    QFont letra(familiaTitulo());
    letra.setWeight(QFont::Bold);
    letra.setPixelSize(100);
    QPainterPath texto;
    texto.addText(0, 0, letra, QStringLiteral("Burnaleda CF"));
    const QRectF caja = texto.boundingRect();
    const QRectF hueco(0.06 * W, 0.80 * H, 0.88 * W, 0.15 * H);
    const qreal escala = std::min(hueco.width() / caja.width(), hueco.height() / caja.height());
    QTransform t;
    t.translate(hueco.center().x(), hueco.center().y());
    t.scale(escala, escala);
    t.translate(-caja.center().x(), -caja.center().y());
    texto = t.map(texto);
    p.setPen(QPen(negro, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(texto);
    p.fillPath(texto, amarillo);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Icons.

QImage balon() {
    QImage img = lienzo(tamIcono);
    QPainter p(&img);
    suaviza(p);
    const qreal radio = tamIcono.width() / 2.0 - 6;
    pintaBalon(p, QPointF(tamIcono.width() / 2.0, tamIcono.height() / 2.0), radio,
               {QColor(0xFF, 0xFF, 0xFF), QColor(0xC8, 0xC8, 0xC8), QColor(0x1A, 0x1A, 0x1A),
                QColor(0x6A, 0x6A, 0x6A), QColor(0x1A, 0x1A, 0x1A)},
               radio * 0.09);
    return img;
}

struct Tarjeta {
    QPointF centro;
    qreal grados;
    QColor color, claro, borde;
};

const qreal altoTarjeta = 100, anchoTarjeta = 72;

QPainterPath formaTarjeta(const Tarjeta &t) {
    QPainterPath p;
    p.addRoundedRect(QRectF(-anchoTarjeta / 2, -altoTarjeta / 2, anchoTarjeta, altoTarjeta), 8, 8);
    QTransform m;
    m.translate(t.centro.x(), t.centro.y());
    m.rotate(t.grados);
    return m.map(p);
}

// Draws the cards back to front, scaled to fill the icon.
QImage tarjetas(const std::vector<Tarjeta> &lista) {
    QRectF total;
    for (const Tarjeta &t : lista)
        total = total.united(formaTarjeta(t).boundingRect());
    const qreal margen = 5;
    const qreal escala = std::min((tamIcono.width() - 2 * margen) / total.width(),
                                  (tamIcono.height() - 2 * margen) / total.height());
    QTransform m;
    m.translate(tamIcono.width() / 2.0, tamIcono.height() / 2.0);
    m.scale(escala, escala);
    m.translate(-total.center().x(), -total.center().y());

    QImage img = lienzo(tamIcono);
    QPainter p(&img);
    suaviza(p);
    for (size_t i = 0; i < lista.size(); ++i) {
        const Tarjeta &t = lista[i];
        const QPainterPath forma = m.map(formaTarjeta(t));
        if (i > 0) // a soft shadow keeps the front card apart from the one behind
            p.fillPath(forma.translated(-2.5, 1.5), QColor(0, 0, 0, 90));
        const QRectF caja = forma.boundingRect();
        QLinearGradient brillo(caja.topLeft(), caja.bottomRight());
        brillo.setColorAt(0, t.claro);
        brillo.setColorAt(0.6, t.color);
        brillo.setColorAt(1, t.color);
        p.fillPath(forma, brillo);
        p.setPen(QPen(t.borde, 3.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(encoge(forma, 1.75));
    }
    return img;
}

const Tarjeta amarilla{{0, 0}, 0, amarillo, amarilloClaro, amarilloOscuro.darker(115)};
const Tarjeta roja{
    {0, 0}, 0, QColor(0xE5, 0x39, 0x35), QColor(0xEF, 0x53, 0x50), QColor(0xB7, 0x1C, 0x1C)};

Tarjeta movida(Tarjeta t, QPointF centro, qreal grados) {
    t.centro = centro;
    t.grados = grados;
    return t;
}

// ---------------------------------------------------------------------------------------------

bool guarda(const QImage &img, const QString &ruta) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || !img.save(&f, "PNG") || !f.commit()) {
        QTextStream(stderr) << "no se pudo escribir " << ruta << '\n';
        return false;
    }
    return true;
}

QImage alto(const QImage &img, int px) {
    return img.scaledToHeight(px, Qt::SmoothTransformation);
}

// Every image at the sizes the app uses, on two dark backgrounds and on white, plus a 4x pixel
// zoom of the smallest ones on the app's background.
QImage hoja(const std::vector<std::pair<QString, QImage>> &imagenes) {
    const auto &info = imagenes[1].second;
    QImage h(1500, 960, QImage::Format_ARGB32_Premultiplied);
    h.fill(QColor(0x30, 0x30, 0x30));
    QPainter p(&h);
    p.drawImage(20, 20, alto(info, 400));
    const std::array<QColor, 3> fondos = {QColor(0x30, 0x30, 0x30), QColor(0x21, 0x21, 0x21),
                                          QColor(0xFA, 0xFA, 0xFA)};
    int y = 20;
    for (const QColor &fondo : fondos) {
        p.fillRect(QRect(400, y - 8, 1080, 100), fondo);
        int x = 420;
        QImage crest = alto(imagenes[0].second, 40);
        p.drawImage(x, y, crest);
        x += 60;
        for (size_t i = 2; i < imagenes.size(); ++i) {
            p.drawImage(x, y + 10, alto(imagenes[i].second, 20));
            x += 30;
        }
        x += 20;
        for (size_t i = 2; i < imagenes.size(); ++i) {
            p.drawImage(x, y + 6, alto(imagenes[i].second, 28));
            x += 38;
        }
        x += 20;
        p.drawImage(x, y, alto(imagenes[0].second, 80));
        x += 90;
        for (size_t i = 2; i < imagenes.size(); ++i) {
            p.drawImage(x, y, alto(imagenes[i].second, 80));
            x += 88;
        }
        y += 110;
    }
    // Pixel zoom of the 40 px crest and the 20 and 28 px icons.
    int x = 440;
    const auto zoom = [&](const QImage &img, int px) {
        QImage pequena(alto(img, px));
        QImage fondo(pequena.size(), QImage::Format_ARGB32_Premultiplied);
        fondo.fill(QColor(0x30, 0x30, 0x30));
        QPainter q(&fondo);
        q.drawImage(0, 0, pequena);
        q.end();
        p.drawImage(x, y,
                    fondo.scaled(fondo.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        x += fondo.width() * 4 + 12;
    };
    zoom(imagenes[0].second, 40);
    for (size_t i = 2; i < imagenes.size(); ++i)
        zoom(imagenes[i].second, 20);
    x = 440;
    y += 180;
    for (size_t i = 2; i < imagenes.size(); ++i)
        zoom(imagenes[i].second, 28);
    return h;
}

// The app's icon: the crest centred on a transparent square of side `lado`.
void pintaIcono(QPainter &p, qreal lado) {
    const qreal alto = lado * 0.94;
    const qreal ancho = alto * tamEscudo.width() / tamEscudo.height();
    pintaEscudo(p, QRectF((lado - ancho) / 2, (lado - alto) / 2, ancho, alto));
}

// hicolor/<n>x<n>/apps/<id>.png for the usual sizes, and hicolor/scalable/apps/<id>.svg.
bool guardaIconos(const QString &carpeta, const QString &id) {
    bool bien = true;
    for (int lado : {16, 24, 32, 48, 64, 128, 256, 512}) {
        QImage img = lienzo({lado, lado});
        QPainter p(&img);
        suaviza(p);
        pintaIcono(p, lado);
        p.end();
        const QString ruta = QStringLiteral("%1/hicolor/%2x%2/apps").arg(carpeta).arg(lado);
        QDir().mkpath(ruta);
        bien = guarda(img, ruta + QLatin1Char('/') + id + QStringLiteral(".png")) && bien;
    }
    const QString ruta = carpeta + QStringLiteral("/hicolor/scalable/apps");
    QDir().mkpath(ruta);
    QSvgGenerator svg;
    svg.setFileName(ruta + QLatin1Char('/') + id + QStringLiteral(".svg"));
    svg.setSize({512, 512});
    svg.setViewBox(QRect(0, 0, 512, 512));
    svg.setTitle(QStringLiteral("Burnaleda CF"));
    QPainter p(&svg);
    suaviza(p);
    pintaIcono(p, 512);
    return p.end() && bien;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--iconos"))
        return guardaIconos(args[2], args[3]) ? 0 : 1;
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--hoja"))) {
        QTextStream(stderr) << "uso: " << args.value(0) << " <carpeta> [--hoja <hoja.png>]\n"
                            << "     " << args.value(0) << " --iconos <carpeta> <id>\n";
        return 2;
    }
    const QString carpeta = args[1];

    const std::vector<std::pair<QString, QImage>> imagenes = {
        {QStringLiteral("escudo.png"), escudo()},
        {QStringLiteral("escudo120.png"), escudo(120)},
        {QStringLiteral("escudoInfo.png"), escudoInfo()},
        {QStringLiteral("escudoInfo480.png"), escudoInfo(480)},
        {QStringLiteral("balon40.png"), balon()},
        {QStringLiteral("amarilla40.png"), tarjetas({amarilla})},
        {QStringLiteral("roja40.png"), tarjetas({roja})},
        {QStringLiteral("doble40.png"),
         tarjetas({movida(amarilla, {-20, -4}, -12), movida(amarilla, {20, 4}, 8)})},
        {QStringLiteral("doble40a.png"),
         tarjetas({movida(amarilla, {-20, -4}, -12), movida(roja, {20, 4}, 8)})},
    };
    bool bien = true;
    for (const auto &[nombre, img] : imagenes)
        bien = guarda(img, carpeta + QLatin1Char('/') + nombre) && bien;
    if (args.size() == 4)
        bien = guarda(hoja(imagenes), args[3]) && bien;
    return bien ? 0 : 1;
}
