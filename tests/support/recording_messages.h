// A message service for tests: records every box and answers from a script (Yes, then the
// default answer, unless told otherwise). As strict as a box on the screen: one shown while the
// program's busy state swallows input could never be answered, and fails the test.
#pragma once

#include "common/window/message_service.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vek::test {

class RecordingMessages final : public common::MessageService {
public:
    struct Box {
        std::string caption;
        std::string text;
        common::MessageIcon icon;
        common::MessageButtons buttons;
    };

    std::vector<Box> boxes;
    std::deque<common::MessageAnswer> answers; // taken in order; then `otherwise`
    common::MessageAnswer otherwise = common::MessageAnswer::Ok;

    common::MessageAnswer Ask(std::string_view caption, std::string_view text,
                              common::MessageIcon icon, common::MessageButtons buttons) override
    {
        if (const common::BusyControl* busy = common::ProgramBusy(); busy && busy->IsBusy())
            ADD_FAILURE() << "a box shown while busy swallows its answer: " << caption << ": "
                          << text;
        boxes.push_back({std::string(caption), std::string(text), icon, buttons});
        if (answers.empty())
            return otherwise;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }

    // "caption: text" of every box shown, in order.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const Box& box : boxes)
            out.push_back(box.caption + ": " + box.text);
        return out;
    }
};

} // namespace vek::test
