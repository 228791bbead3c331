#pragma once

#include <QObject>

#include <QCoroTask>

// The places for the agenda's requests, shared by every agenda load: a week left while its
// requests are on their way still waits for their replies, and the next week's load takes
// only the places they leave.
class PlazasPeticion final : public QObject {
    Q_OBJECT
public:
    static PlazasPeticion &todas();

    // Waits until fewer than `maximo` requests are on their way, then takes a place.
    QCoro::Task<> toma(int maximo);
    // Gives a place back; a waiting load may take it.
    void deja();
    int ocupadas() const { return _ocupadas; }

Q_SIGNALS:
    void liberada();

private:
    int _ocupadas = 0;
};

// A place held for one request, given back however the request ends.
class PlazaTomada final {
public:
    PlazaTomada() = default;
    ~PlazaTomada() { PlazasPeticion::todas().deja(); }
    Q_DISABLE_COPY_MOVE(PlazaTomada)
};
