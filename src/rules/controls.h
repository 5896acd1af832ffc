// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The controls that the game rules act on. Each holds exactly the state the
// rules read and write, as Qt properties, so that the window's QML binds to
// them and the rules run and are tested without any window.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

class TClock;
class TFocus;
class TTabControl;
class TTabItem;

// Base of the controls that can be shown and can take the keyboard focus.
class TControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to the form")
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)

public:
    TControl(TFocus &focus, QObject *parent);

    bool visible() const { return m_visible; }
    void setVisible(bool v);
    bool focused() const;

    // Places the control on one screen of a tab control. A control on a screen
    // that is not shown takes neither the keyboard focus nor a click.
    void setScreen(const TTabControl *tabs, const TTabItem *screen);
    bool reachable() const;

    // Gives this control the keyboard focus (OnExit of the old one, then OnEnter).
    Q_INVOKABLE void SetFocus();
    // Tells the control that the view moved the keyboard focus away from it.
    Q_INVOKABLE void KillFocus();
    // A click of the player's, as the view reports it. While the window is
    // busy (the content turns) no click is taken, nor later the click of a
    // press that was made before or during that time.
    Q_INVOKABLE void Click();
    // The player pressed the control (a mouse button or a key going down),
    // reported ahead of the click that its release makes. Returns whether the
    // press is taken: not while the window is busy.
    Q_INVOKABLE bool Press();
    // The player can act on the control now: its screen is shown and the
    // window is not busy.
    bool live() const;

signals:
    void visibleChanged();
    void focusedChanged();
    void clicked(QObject *sender);
    void entered(QObject *sender);
    void exited(QObject *sender);

protected:
    // The last press was taken, and the window has not been busy since.
    bool pressHeld() const;

private:
    friend class TFocus;
    TFocus &m_focus;
    bool m_visible = true;
    const TTabControl *m_tabs = nullptr;
    const TTabItem *m_screen = nullptr;
    enum class PressState : std::uint8_t
    {
        None,
        Taken,
        Dropped
    };
    PressState m_press = PressState::None;
    quint64 m_pressBusyCount = 0;
};

// Keeps which control has the keyboard focus (there is at most one), and
// whether the window takes the player's input at all.
class TFocus : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    TControl *focused() const { return m_focused; }
    void setFocused(TControl *control);

    // While busy, presses and clicks are dropped; each busy time that begins
    // also drops the presses made before it.
    bool busy() const { return m_busy; }
    void setBusy(bool v);
    quint64 busyCount() const { return m_busyCount; }

private:
    TControl *m_focused = nullptr;
    bool m_busy = false;
    quint64 m_busyCount = 0;
};

class TLabel : public TControl
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Labels belong to the form")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    using TControl::TControl;
    QString text() const { return m_text; }
    virtual void setText(const QString &v);

signals:
    void textChanged();

private:
    QString m_text;
};

class TButton : public TLabel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Buttons belong to the form")
public:
    using TLabel::TLabel;
};

// Holds the board dump; its text is never shown to the player.
class TMemo : public TLabel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The memo belongs to the form")
public:
    using TLabel::TLabel;
};

// A single-line word box on the board. It keeps at most MaxLength characters:
// words are far shorter, so a longer text is a mismatch whether cut or not.
class TEdit : public TLabel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Word boxes belong to the form")
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
    // Single precision, kept within 0 to 1: the fade step counts follow from that.
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(double x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)
    // Degrees, clockwise, about the box's own centre.
    Q_PROPERTY(
        double rotationAngle READ rotationAngle WRITE setRotationAngle NOTIFY rotationAngleChanged)
    Q_PROPERTY(int tag READ tag WRITE setTag NOTIFY tagChanged)

public:
    static constexpr int MaxLength = 64;

    TEdit(TFocus &focus, double width, double height, QObject *parent);

    int maxLength() const { return MaxLength; }
    void setText(const QString &v) override;
    // Starts the box afresh: whatever was typed before cannot be undone back.
    void ClearUndo() { emit undoCleared(); }

    float opacity() const { return m_opacity; }
    void setOpacity(double v);
    double x() const { return m_x; }
    void setX(double v);
    double y() const { return m_y; }
    void setY(double v);
    double width() const { return m_width; }
    double height() const { return m_height; }
    double rotationAngle() const { return m_rotationAngle; }
    void setRotationAngle(double v);
    int tag() const { return m_tag; }
    void setTag(int v);

signals:
    void undoCleared();
    void opacityChanged();
    void xChanged();
    void yChanged();
    void rotationAngleChanged();
    void tagChanged();

private:
    float m_opacity = 1.0f;
    double m_x = 0;
    double m_y = 0;
    const double m_width;
    const double m_height;
    double m_rotationAngle = 0;
    int m_tag = 0;
};

// A rotary dial reporting an angle from -180 to 180 degrees. With a step
// (frequency) set, every value snaps to the nearest multiple of it.
class TArcDial : public TControl
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dials belong to the form")
    Q_PROPERTY(float value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(float frequency READ frequency WRITE setFrequency NOTIFY frequencyChanged)
    Q_PROPERTY(int settings READ settings NOTIFY frequencyChanged)
    Q_PROPERTY(int setting READ setting NOTIFY valueChanged)

public:
    TArcDial(TFocus &focus, float frequency, QObject *parent);

    float value() const { return m_value; }
    void setValue(float v);
    float frequency() const { return m_frequency; }
    void setFrequency(float v);
    // Turns by a number of steps, going round past the ends; not while its
    // screen is hidden or the window is busy.
    Q_INVOKABLE void turn(int steps);
    // A drag of the player's to an angle: only while the press that began it
    // holds, so a drag ends when the content starts to turn, and the settings
    // a game starts with are those shown when START was pressed.
    Q_INVOKABLE void drag(float angle);
    // The dial's settings, one a step, counted clockwise from the value 0 (1
    // to settings()); none without a step.
    int settings() const;
    int setting() const;
    // Moves by a number of settings, clockwise, and stops at the first and the
    // last one, as a slider's keys do; not while its screen is hidden or the
    // window is busy.
    Q_INVOKABLE void step(int count);

signals:
    void valueChanged();
    void frequencyChanged();
    void changed(QObject *sender);

private:
    float m_value = 0;
    float m_frequency;
};

class TGlowEffect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Glows belong to the form")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    TGlowEffect(bool enabled, QObject *parent) : QObject(parent), m_enabled(enabled) {}
    bool enabled() const { return m_enabled; }
    void setEnabled(bool v);

signals:
    void enabledChanged();

private:
    bool m_enabled;
};

class TTabItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tabs belong to the form")
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    TTabItem(const QString &text, QObject *parent) : QObject(parent), m_text(text) {}
    QString text() const { return m_text; }

private:
    const QString m_text;
};

class TTabControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tab control belongs to the form")
    Q_PROPERTY(TTabItem *activeTab READ activeTab WRITE setActiveTab NOTIFY activeTabChanged)
    Q_PROPERTY(
        TabPosition tabPosition READ tabPosition WRITE setTabPosition NOTIFY tabPositionChanged)

public:
    // Left an int: QML's tools take a Q_ENUM's type by its name, and Qt 6.4's
    // know no sized integer (6.8's know quint8, neither std::uint8_t).
    // NOLINTNEXTLINE(performance-enum-size)
    enum class TabPosition
    {
        Top,
        None
    };
    Q_ENUM(TabPosition)

    using QObject::QObject;
    TTabItem *activeTab() const { return m_activeTab; }
    void setActiveTab(TTabItem *v);
    TabPosition tabPosition() const { return m_tabPosition; }
    void setTabPosition(TabPosition v);

signals:
    void activeTabChanged();
    void tabPositionChanged();

private:
    TTabItem *m_activeTab = nullptr;
    TabPosition m_tabPosition = TabPosition::Top;
};

// Fires OnTimer every `interval` ms while enabled. An interval of 0 never
// fires; assigning a different interval or enabled value starts the period
// afresh, and assigning the value it already has changes nothing.
class TTimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Timers belong to the form")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(int tag READ tag WRITE setTag NOTIFY tagChanged)

public:
    TTimer(TClock &clock, bool enabled, int interval, QObject *parent);
    ~TTimer() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool v);
    int interval() const { return m_interval; }
    void setInterval(int v);
    int tag() const { return m_tag; }
    void setTag(int v);

    // Called by the clock when a period has run out.
    void fire() { emit timeout(this); }

signals:
    void enabledChanged();
    void intervalChanged();
    void tagChanged();
    void timeout(QObject *sender);

private:
    void restart();

    TClock &m_clock;
    bool m_enabled;
    int m_interval;
    int m_tag = 0;
};

// Holds the whole window content; during a screen flip it sits in the 3D layer.
class TLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The layout belongs to the form")
    Q_PROPERTY(QObject *host READ host NOTIFY hostChanged)

public:
    using QObject::QObject;
    QObject *host() const { return m_host; }
    void setHost(QObject *v);

signals:
    void hostChanged();

private:
    QObject *m_host = nullptr;
};

// The 3D viewport of a screen flip: fills the window, see-through.
class TViewport3D : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen flip")
    Q_PROPERTY(quint32 color READ color WRITE setColor NOTIFY colorChanged)

public:
    using QObject::QObject;
    quint32 color() const { return m_color; }
    void setColor(quint32 v);

signals:
    void colorChanged();

private:
    quint32 m_color = 0xFFFFFFFF;
};

// The 3D layer that carries the window content while it turns.
class TLayer3D : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen flip")
    // Degrees about the horizontal axis.
    Q_PROPERTY(double rotationAngleX READ rotationAngleX WRITE setRotationAngleX NOTIFY
                   rotationAngleXChanged)
    Q_PROPERTY(Projection projection READ projection WRITE setProjection NOTIFY projectionChanged)

public:
    // Screen: the 2D content keeps its pixel size when it faces the viewer.
    // Left an int: QML's tools take a Q_ENUM's type by its name, and Qt 6.4's
    // know no sized integer (6.8's know quint8, neither std::uint8_t).
    // NOLINTNEXTLINE(performance-enum-size)
    enum class Projection
    {
        Camera,
        Screen
    };
    Q_ENUM(Projection)

    using QObject::QObject;
    double rotationAngleX() const { return m_rotationAngleX; }
    void setRotationAngleX(double v);
    Projection projection() const { return m_projection; }
    void setProjection(Projection v);

signals:
    void rotationAngleXChanged();
    void projectionChanged();

private:
    double m_rotationAngleX = 0;
    Projection m_projection = Projection::Camera;
};
