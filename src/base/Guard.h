#pragma once

// The one adaptor at every entry from Qt into the program's code: a slot, a
// lambda, an event handler, a timer, a menu action. Qt does not allow an
// exception to unwind through its event loop or its signal emission, so an
// error that the code behind an entry does not catch itself ends at that
// entry and goes to the handler the application installs (the bug-report
// alert for errors that nothing caught); the program runs on, the shown
// record and its edits untouched.
//
//   Guard::connect(sc_Pet, &SearchControl::TextChange, this, &PetListPage::sc_Pet_TextChange);
//   Guard::connect(pb_Save, &QPushButton::clicked, this, [this] { save(); });
//   QTimer::singleShot(0, this, Guard::guarded([this] { refresh(); }));
//   void Page::keyPressEvent(QKeyEvent* e) { Guard::run([&] { ... }); }
//   bool Page::eventFilter(QObject* o, QEvent* e) { return Guard::answer(true, [&] { ... }); }
//
// A place whose error has a message of its own catches it itself, before
// the adaptor sees it.
//
// A handler is any override of a virtual function that a Qt class declares
// (an event handler or filter, painting, a validator, a style's, a
// delegate's or a model's answer, a device's reads and writes, a thread's
// run): Qt calls it. Its body holds only
//   - its guard call: Guard::run(...); or return Guard::answer(...);
//   - declarations with no value, a constant, or the guard's or the base
//     class's answer: bool handled = false;
//   - a return of a constant or of such a declared answer: return handled;
//   - calls of the base class's method of the same name:
//     QDialog::closeEvent(event); (any other method of the base may call
//     back into the program's code)
// Everything else goes inside the guard: a condition, a statement before or
// after it. A body that is empty or only returns a constant needs none (a
// literal, an enumerator, a constexpr, or Qt's value made of those only:
// return {kSignSize, kSignSize};).
// A guard's fallback (the first argument of Guard::answer) is a literal, an
// enumerator or a default-made value (false, Qt::NoItemFlags, QRect(),
// QVariant()): whatever is computed there runs outside the guard.
// A callable handed to a function that keeps it to call it later (a
// connection, a timer, a queued call, a shortcut's or an action's functor, a
// future's continuation, a thread) goes through Guard::connect or
// Guard::guarded. Every override says so (override or final); the build
// warns on one that does not. tests/app/guard_gate.py checks all of this.

#include <QMetaObject>
#include <QObject>

#include <cxxabi.h>

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Guard {

using Handler = std::function<void(const std::exception_ptr&)>;

// The handler of errors that end at an entry (App installs its
// Event_UnhandledException). Without one the error is written to the log.
void setHandler(Handler handler);
// Hands an error that ended at an entry to the handler; never throws. An
// error of a worker thread is handed over on the user-interface thread, where
// the handler may show a window.
void report(const std::exception_ptr& error) noexcept;

// Runs `body`. An error it raises goes to report(); true when it ran to its
// end. (A thread being cancelled keeps unwinding.)
template <class Body> bool run(Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (...) {
        report(std::current_exception());
        return false;
    }
}

// For a handler that answers Qt (event, eventFilter, a validator): the
// body's answer, or `onError` when it raised an error. An event handler
// answers true then: the event ended where the error arose.
template <class Answer, class Body> Answer answer(Answer onError, Body&& body) {
    Answer answered = onError;
    run([&] { answered = std::forward<Body>(body)(); });
    return answered;
}

namespace detail {

template <class Method> struct Parameters;
template <class C, class R, class... A> struct Parameters<R (C::*)(A...)> {
    using type = std::tuple<A...>;
};
template <class C, class R, class... A> struct Parameters<R (C::*)(A...) const> {
    using type = std::tuple<A...>;
};
template <class C, class R, class... A> struct Parameters<R (C::*)(A...) noexcept> {
    using type = std::tuple<A...>;
};
template <class C, class R, class... A> struct Parameters<R (C::*)(A...) const noexcept> {
    using type = std::tuple<A...>;
};

// The parameters of a functor's call operator (lambdas that are not generic).
template <class F>
using FunctorParameters = typename Parameters<decltype(&std::decay_t<F>::operator())>::type;

template <class F, class... A> auto wrapFunctor(F&& functor, std::tuple<A...>*) {
    // The wrapper takes exactly the functor's parameters, so that Qt hands it
    // as many of the signal's arguments as the functor wants.
    return [functor = std::forward<F>(functor)](A... args) mutable {
        run([&] { functor(std::forward<A>(args)...); });
    };
}

} // namespace detail

// A functor (a lambda with fixed parameter types) whose errors end here.
template <class F> auto guarded(F&& functor) {
    return detail::wrapFunctor(std::forward<F>(functor),
                               static_cast<detail::FunctorParameters<F>*>(nullptr));
}

// A member function of `object` whose errors end here.
template <class Object, class Class, class R, class... A>
auto guarded(Object* object, R (Class::*method)(A...)) {
    static_assert(std::is_base_of_v<Class, Object>);
    return
        [object, method](A... args) { run([&] { (object->*method)(std::forward<A>(args)...); }); };
}

// QObject::connect with the slot behind the adaptor. `receiver` is the
// context: the connection ends with it, as with QObject::connect. The sender
// may be anything that QObject::connect takes (a QPointer, say).
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connect(const Sender& sender, Signal signal, Receiver* receiver,
                                Slot&& slot, Qt::ConnectionType type = Qt::AutoConnection) {
    if constexpr (std::is_member_function_pointer_v<std::decay_t<Slot>>)
        return QObject::connect(sender, signal, receiver, guarded(receiver, slot), type);
    else
        return QObject::connect(sender, signal, receiver, guarded(std::forward<Slot>(slot)), type);
}

} // namespace Guard
