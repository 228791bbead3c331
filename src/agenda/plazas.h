#pragma once

#include <QObject>

#include <coroutine>
#include <deque>

// The places for the agenda's requests, shared by every agenda load: a week left while its
// requests are on their way still waits for their replies, and the next week's load takes
// only the places they leave. Waiters are resumed from the event loop, one per place freed,
// in the order they came; a freed place passes straight to the next waiter.
class PlazasPeticion final : public QObject {
    Q_OBJECT
public:
    static PlazasPeticion &todas();

    // co_await toma(n): resumes once this request holds one of `n` places.
    struct Toma {
        PlazasPeticion &plazas;
        int maximo;

        bool await_ready() {
            if (plazas._ocupadas >= maximo)
                return false;
            ++plazas._ocupadas;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { plazas._esperando.push_back(h); }
        void await_resume() {}
    };
    Toma toma(int maximo) { return {*this, maximo}; }
    // Gives a place back: to the first waiter, or free.
    void deja();
    int ocupadas() const { return _ocupadas; }

private:
    int _ocupadas = 0;
    std::deque<std::coroutine_handle<>> _esperando;
};

// A place held for one request, given back however the request ends.
class PlazaTomada final {
public:
    PlazaTomada() = default;
    ~PlazaTomada() { PlazasPeticion::todas().deja(); }
    Q_DISABLE_COPY_MOVE(PlazaTomada)
};
