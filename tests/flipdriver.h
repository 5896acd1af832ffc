#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

// Drives Qt's animations in virtual time: nothing moves until the test says so.
class TestAnimationDriver : public QAnimationDriver
{
public:
    explicit TestAnimationDriver(QObject *parent = nullptr) : QAnimationDriver(parent) {}

    qint64 elapsed() const override { return m_elapsed; }

    // Advances in frames of at most 16 ms, as a display would.
    void run(qint64 ms)
    {
        while (ms > 0) {
            const qint64 frame = std::min<qint64>(16, ms);
            // Posted work first: a started animation joins the timer from the event loop.
            QCoreApplication::processEvents();
            m_elapsed += frame;
            ms -= frame;
            advance();
        }
    }

private:
    qint64 m_elapsed = 0;
};
