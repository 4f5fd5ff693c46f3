#pragma once

#include <deque>
#include <functional>

#include <wx/timer.h>

// Runs steps from a timer, so that they also run inside the toolkit's own
// loops (a message box, a context menu, a nested dialog) that a test script
// cannot reach. Each step is retried until it returns true.
class CStepTimer : public wxTimer {
public:
    using Step = std::function<bool()>;

    void Add(Step step) { m_steps.push_back(std::move(step)); }
    void Begin() { Start(50); }
    bool IsDone() const { return m_steps.empty(); }

    void Notify() override {
        if (!m_steps.empty() && m_steps.front()()) {
            m_steps.pop_front();
        }
        if (m_steps.empty()) {
            Stop();
        }
    }

private:
    std::deque<Step> m_steps;
};
