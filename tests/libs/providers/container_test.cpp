// The container builds each provider once, on first read, keeps failures,
// reports cycles by name and disposes in reverse order of creation.

#include "providers/container.h"
#include "providers/async_value.h"
#include "providers/state_holder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt::providers {
namespace {

// Records its destruction in a shared log.
struct Tracked {
    // The log is kept by reference, so it must outlive each instance. The factories below pass the
    // namespace-scope vector for that reason, since destruction may come at the very end of a
    // test.
    Tracked(std::vector<std::string> &log, std::string name) : log(log), name(std::move(name)) {}
    ~Tracked() { log.push_back("destroy " + name); }
    std::vector<std::string> &log;
    std::string name;
};

// Hooks and destructors append to this one list, so the order of its entries shows the order of
// the disposal steps.
std::vector<std::string> trackLog;
int builds = 0;

const Provider<Tracked> first("first", [](Ref &ref) {
    ++builds;
    // The hook and the destructor write different words, which lets a test tell the hook phase
    // from the release of the object itself.
    ref.onDispose([] { trackLog.push_back("hook first"); });
    return std::make_shared<Tracked>(trackLog, "first");
});
const Provider<Tracked> second("second", [](Ref &ref) {
    // Reading the dependency inside the factory completes its build before this object exists, so
    // the creation order is first, then second.
    ref.read(first);
    ref.onDispose([] { trackLog.push_back("hook second"); });
    return std::make_shared<Tracked>(trackLog, "second");
});
const Provider<int> failing("failing", [](Ref &) -> std::shared_ptr<int> {
    ++builds;
    throw std::runtime_error("cannot build");
});
// Declared ahead because the two factories name each other. The lambdas use the providers when
// they are called, not while these constants are initialised.
extern const Provider<int> cycleB;
const Provider<int> cycleA("cycleA", [](Ref &ref) { return std::make_shared<int>(ref.read(cycleB)); });
const Provider<int> cycleB("cycleB", [](Ref &ref) { return std::make_shared<int>(ref.read(cycleA)); });
const ProviderFamily<std::string, std::string> greeting("greeting", [](Ref &, const std::string &name) {
    return std::make_shared<std::string>("hello " + name);
});

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log and the counter are globals shared by the tests in this process, so a leftover
        // entry would falsify the next exact comparison.
        trackLog.clear();
        builds = 0;
    }
};

TEST_F(ContainerTest, BuildsOnFirstReadOnlyAndOncePerContainer) {
    Container container;
    // Looking up an instance that was not read yet gives null and must not trigger a build, which
    // the counter confirms.
    EXPECT_EQ(container.existing(first), nullptr);
    EXPECT_EQ(builds, 0);
    Tracked &one = container.read(first);
    EXPECT_EQ(&container.read(first), &one);
    EXPECT_EQ(container.existing(first), &one);
    EXPECT_EQ(builds, 1);

    Container other;
    // A second container holds its own instance of the same provider, so the counter goes from 1
    // to 2.
    EXPECT_NE(&other.read(first), &one);
    EXPECT_EQ(builds, 2);
}

TEST_F(ContainerTest, OverridesReplaceTheFactoryByValueOrFactory) {
    Container byValue({failing.overrideWithValue(7)});
    EXPECT_EQ(byValue.read(failing), 7);
    Container byFactory({failing.overrideWith([](Ref &) { return std::make_shared<int>(8); })});
    EXPECT_EQ(byFactory.read(failing), 8);
    // The original factory counts before it throws, so zero shows that neither override let it
    // run.
    EXPECT_EQ(builds, 0);
}

TEST_F(ContainerTest, AFailedBuildIsKeptAndRaisedOnEveryRead) {
    Container container;
    for (int read = 0; read < 3; ++read) {
        EXPECT_THROW(
            {
                try {
                    container.read(failing);
                } catch (const std::runtime_error &error) {
                    EXPECT_STREQ(error.what(), "cannot build");
                    // The inner handler checks the text and then passes the exception on, because
                    // the surrounding macro must still see its type.
                    throw;
                }
            },
            std::runtime_error);
    }
    // Three reads threw but the factory ran once: the later two raised the kept failure instead of
    // trying again.
    EXPECT_EQ(builds, 1);
}

TEST_F(ContainerTest, ACycleIsReportedByProviderName) {
    Container container;
    try {
        container.read(cycleA);
        FAIL() << "no cycle reported";
    } catch (const ProviderCycleError &error) {
        // The path starts at the provider that was read and ends where it closes, so the repeated
        // name appears at both ends.
        EXPECT_STREQ(error.what(), "Provider cycle: cycleA -> cycleB -> cycleA");
    }
}

TEST_F(ContainerTest, DisposeRunsHooksThenDestroysInReverseCreationOrder) {
    {
        Container container;
        container.read(second);
        container.dispose();
        // Second was created last, so it leads in both phases. Both hooks run before either object
        // is destroyed, so a hook can still rely on the objects being there.
        EXPECT_EQ(trackLog,
                  (std::vector<std::string>{"hook second", "hook first", "destroy second", "destroy first"}));
        EXPECT_EQ(container.existing(first), nullptr);
    }
    // The container's destructor has run by now, after the explicit dispose. Four entries mean
    // that it repeated no hook and no destruction.
    EXPECT_EQ(trackLog.size(), 4u);
}

TEST_F(ContainerTest, AThrowingHookIsReportedAndTheOthersStillRun) {
    const Provider<int> throwing("throwing", [](Ref &ref) {
        ref.onDispose([] { throw std::runtime_error("hook failed"); });
        return std::make_shared<int>(1);
    });
    zentrik::testing::LogCapture logs;
    Container container;
    container.read(first);
    // Read after the first provider, so its hook runs earlier on disposal. The entry from the
    // other hook therefore proves that the exception did not stop the loop.
    container.read(throwing);
    container.dispose();
    EXPECT_EQ(trackLog, (std::vector<std::string>{"hook first", "destroy first"}));
    ASSERT_EQ(logs.records().size(), 1u);
    EXPECT_EQ(logs.records()[0].message, "Unhandled async error.");
    EXPECT_EQ(logs.records()[0].error, "hook failed");
}

TEST_F(ContainerTest, FamilyMembersAreOnePerKey) {
    Container container;
    std::string &ann = container.read(greeting, std::string("Ann"));
    EXPECT_EQ(ann, "hello Ann");
    // The same key gives the same object, compared by address and not merely by equal text.
    EXPECT_EQ(&container.read(greeting, std::string("Ann")), &ann);
    EXPECT_EQ(container.read(greeting, std::string("Bob")), "hello Bob");
}

struct Record {
    std::string songId;
    bool operator==(const Record &) const = default;
};

TEST(StateHolderTest, ANewRecordIsAChangeWhileAnEqualNumberIsNot) {
    StateHolder<Record> record(Record{"a"});
    StateHolder<int> counter(0);
    int recordChanges = 0;
    int counterChanges = 0;
    auto recordSubscription = record.listen([&](const Record &) { ++recordChanges; });
    auto counterSubscription = counter.listen([&](int) { ++counterChanges; });
    // The two records compare equal through the defaulted operator, yet the listener is expected
    // to run: equality does not suppress a record's change.
    record.set(Record{"a"});
    // Equal to the current number, so it is not reported. The step to 1 is, which leaves the count
    // at 1.
    counter.set(0);
    counter.set(1);
    EXPECT_EQ(recordChanges, 1);
    EXPECT_EQ(counterChanges, 1);
    counterSubscription.cancel();
    counter.set(2);
    EXPECT_EQ(counterChanges, 1);
}

TEST(StreamValueTest, LoadingThenDataThenError) {
    StreamValue<int>::DataSink push;
    StreamValue<int>::ErrorSink fail;
    // The two sinks are stored outside so that the test can deliver events by hand. The source has
    // no subscription to keep alive, hence the empty pointer.
    StreamValue<int> stream([&](auto onData, auto onError) {
        push = onData;
        fail = onError;
        return std::shared_ptr<void>();
    });
    EXPECT_TRUE(stream.value().isLoading());
    push(3);
    EXPECT_EQ(stream.value().data(), 3);
    fail(std::make_exception_ptr(std::runtime_error("gone")));
    EXPECT_TRUE(stream.value().hasError());
}

}  // namespace
}  // namespace zt::providers
