#pragma once

#include "providers/provider.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zt::providers {

// A provider read, directly or through others, while it was being built.
class ProviderCycleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The container of one set of providers: each provider read gets one object,
// built on its first read and kept until dispose(). A failed build is kept
// too: every later read raises the same failure. Overrides replace the
// factories of chosen providers for this container. One thread (the UI
// thread).
class Container {
public:
    explicit Container(std::vector<Override> overrides = {});
    // dispose()
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    template <typename T>
    T &read(const Provider<T> &provider) {
        return *std::static_pointer_cast<T>(
            obtain(provider, [&](Ref &ref) { return provider.factory()(ref); }));
    }
    template <typename T, typename Key>
    T &read(const ProviderFamily<T, Key> &family, const Key &key) {
        return read(member(family, key));
    }

    // The object when the provider has been built, else none (nothing is built).
    template <typename T>
    T *existing(const Provider<T> &provider) const {
        const auto found = _entries.find(&provider);
        if (found == _entries.end() || !found->second.value) return nullptr;
        return static_cast<T *>(found->second.value.get());
    }

    // Runs the disposal hooks, latest registered first, then destroys the
    // objects in the reverse order of their creation. A throwing hook is
    // reported as an unhandled error and the others still run. The container
    // is empty afterwards and can be read again.
    void dispose();

private:
    friend class Ref;
    struct Entry {
        std::shared_ptr<void> value;
        std::exception_ptr failure;
        bool building = false;
    };
    using Build = std::function<std::shared_ptr<void>(Ref &)>;

    std::shared_ptr<void> obtain(const ProviderBase &provider, const Build &build);
    [[noreturn]] void throwCycle(const ProviderBase &provider) const;

    template <typename T, typename Key>
    const Provider<T> &member(const ProviderFamily<T, Key> &family, const Key &key);

    std::map<const ProviderBase *, Build> _overrides;
    std::map<const ProviderBase *, Entry> _entries;
    std::vector<std::shared_ptr<void>> _created;  // in order of creation
    std::vector<std::function<void()>> _hooks;    // in order of registration
    std::vector<const ProviderBase *> _building;  // the reads under way, outermost first
    std::map<const void *, std::shared_ptr<void>> _families;
};

// What a factory is handed: reads of other providers of the same container,
// and the registration of disposal hooks.
class Ref {
public:
    template <typename T>
    T &read(const Provider<T> &provider) {
        return _container.read(provider);
    }
    template <typename T, typename Key>
    T &read(const ProviderFamily<T, Key> &family, const Key &key) {
        return _container.read(family, key);
    }
    // Runs when the container is disposed, before any object is destroyed.
    void onDispose(std::function<void()> hook) { _container._hooks.push_back(std::move(hook)); }

private:
    friend class Container;
    explicit Ref(Container &container) : _container(container) {}
    Container &_container;
};

namespace detail {
template <typename Key>
std::string keyText(const Key &key) {
    if constexpr (std::is_convertible_v<const Key &, std::string>) {
        return std::string(key);
    } else {
        return std::to_string(key);
    }
}
}  // namespace detail

template <typename T, typename Key>
const Provider<T> &Container::member(const ProviderFamily<T, Key> &family, const Key &key) {
    using Members = std::map<Key, std::unique_ptr<Provider<T>>>;
    auto &slot = _families[&family];
    if (!slot) slot = std::make_shared<Members>();
    auto &members = *std::static_pointer_cast<Members>(slot);
    auto &member = members[key];
    if (!member) {
        member =
            std::make_unique<Provider<T>>(family.name() + "(" + detail::keyText(key) + ")",
                                          [&family, key](Ref &ref) { return family.factory()(ref, key); });
    }
    return *member;
}

}  // namespace zt::providers
