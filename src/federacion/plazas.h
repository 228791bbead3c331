#pragma once

#include <QObject>

#include <QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>
#include <vector>

// Requests in flight at once, over every load that takes the shared places.
inline constexpr int peticionesSimultaneas = 3;

// The places for the previews' and the agenda's requests, shared by every load: a week left while
// its requests are on their way still waits for their replies, and the next week's load takes only
// the places they leave. Waiters are resumed from the event loop, one per place freed, in the order
// they came; a freed place passes straight to the next waiter.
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

// Runs `trabajador` `n` times side by side on the shared `trabajo` and waits for all of them:
// workers that each take the next item of a queue, one request at a time.
template <typename T, typename F>
QCoro::Task<> enParalelo(std::shared_ptr<T> trabajo, F trabajador, int n) {
    std::vector<QCoro::Task<>> tareas;
    for (int i = 0; i < n; ++i)
        tareas.push_back(trabajador(trabajo));
    for (QCoro::Task<> &t : tareas)
        co_await std::move(t);
}
