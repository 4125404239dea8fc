/*
 * Checks that operations sharing a key take turns while different keys do not hold each other up.
 * Each step coroutine takes a turn and then waits at a held gate, so the test decides when, and in
 * which order, operations end or fail. The shared log then shows who was allowed to start.
 */
#include "async/keyed_turns.h"

#include "support/operation_gate.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zt::async {
namespace {

using zentrik::testing::OperationGate;

// Takes the key's turn, records its start, waits at the gate, records its end.
QCoro::Task<void> step(KeyedTurns &turns, std::string key, std::string name, OperationGate &gate,
                       std::vector<std::string> &log) {
    auto entry = turns.enter(key);
    // The turn is held until the coroutine ends, so both the failing and the normal exit pass it
    // on.
    const auto turn = co_await entry;
    log.push_back(name + " starts");
    try {
        co_await gate.enter();
    } catch (const std::exception &) {
        log.push_back(name + " fails");
        co_return;
    }
    log.push_back(name + " ends");
}

TEST(KeyedTurnsTest, OperationsOfOneKeyRunOneAtATimeInOrderWhileOtherKeysRunFreely) {
    KeyedTurns turns;
    OperationGate gate;
    gate.hold();
    std::vector<std::string> log;
    auto first = step(turns, "a", "first", gate, log);
    auto second = step(turns, "a", "second", gate, log);
    auto other = step(turns, "b", "other", gate, log);
    // The second step is still waiting for its turn and has not reached the gate, so the gate
    // holds first, then other.
    EXPECT_EQ(log, (std::vector<std::string>{"first starts", "other starts"}));

    gate.release();  // first
    // Ending first lets second start within the same release, and it queues at the gate behind
    // other.
    EXPECT_EQ(log, (std::vector<std::string>{"first starts", "other starts", "first ends", "second starts"}));
    gate.fail(std::runtime_error("held"));  // other
    gate.release();                         // second
    EXPECT_EQ(log.back(), "second ends");
    EXPECT_FALSE(turns.busy("a"));
    EXPECT_FALSE(turns.busy("b"));
}

TEST(KeyedTurnsTest, AFailedOperationStillPassesTheTurnOn) {
    KeyedTurns turns;
    OperationGate gate;
    gate.hold();
    std::vector<std::string> log;
    auto first = step(turns, "a", "first", gate, log);
    auto second = step(turns, "a", "second", gate, log);
    gate.fail(std::runtime_error("refused"));
    EXPECT_EQ(log, (std::vector<std::string>{"first starts", "first fails", "second starts"}));
    gate.release();
    EXPECT_FALSE(turns.busy("a"));
}

}  // namespace
}  // namespace zt::async
