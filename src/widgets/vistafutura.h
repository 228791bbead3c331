#pragma once

#include "core/resultado.h"

#include <QStackedWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;

// "Reintentar" with the outline of the app's buttons and F5 in its tip: the same for every
// failure a page offers to load again from, named `nombre` for tests and navigation.
QPushButton *botonReintentar(const QString &nombre, QWidget *padre);

// Follows a deferred result: a loading view until it completes, then the data view or the
// error's text. Only the load started last counts; earlier ones complete unseen.
class VistaFutura final : public QStackedWidget {
    Q_OBJECT
public:
    explicit VistaFutura(QWidget *parent = nullptr);
    // `carga` in place of the default loading view, which is then never built.
    explicit VistaFutura(QWidget *carga, QWidget *parent);

    void fijaDatos(QWidget *datos);

    void muestraCarga();
    void muestraDatos();
    void muestraError(const QString &texto);
    QString textoError() const;
    bool muestraFallo() const;
    // A "Reintentar" button under the error's text, for a page that can load again: the load's
    // failure (no answer at all) is then not the end of the page.
    void ofreceReintento();

    // Follows `tarea`; `alCompletar(valor)` runs when it completes and is still the newest.
    // The view is not switched to loading: callers that want it call muestraCarga().
    template <typename T, typename F> void sigue(QCoro::Task<T> tarea, F alCompletar) {
        const quint64 turno = ++_ultima;
        QCoro::connect(capturar(std::move(tarea)), this,
                       [this, turno, f = std::move(alCompletar)](Resultado<T> r) {
                           if (turno != _ultima)
                               return;
                           if (r.ok())
                               f(*r.valor);
                           else
                               muestraError(r.error);
                       });
    }

Q_SIGNALS:
    void reintentar();

private:
    void retira(QWidget *w);
    // Most views never fail: the failure view is built the first time it is needed.
    void creaFallo();
    void anadeReintento();

    QWidget *_carga = nullptr;
    QWidget *_datos = nullptr;
    QWidget *_fallo = nullptr;
    QLabel *_error = nullptr;
    bool _conReintento = false;
    quint64 _ultima = 0;
};
