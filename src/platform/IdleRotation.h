#pragma once
// What turns on its own while nobody touches the screen (the index ticker
// stepping through its entries, the spinning wheel) asks isHeld() before each step and skips
// the step while it is held. The application never holds it, so its timers
// alone set the pace. Tests that take pictures of screens hold it for their
// whole run: a picture then shows the same entry however long the machine
// took to get there. A test of the turning itself lets it run with a
// Running scope. Main thread only.

class IdleRotation {
public:
    IdleRotation() = delete;

    [[nodiscard]] static bool isHeld();
    static void setHeld(bool held);

    // Lets idle rotations turn while it exists; the hold as it was comes
    // back with its destruction.
    class Running {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        const bool m_wasHeld;
    };
};
