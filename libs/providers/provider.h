#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace zt::providers {

class Ref;

// A shared pointer to an object that someone else owns (the container, the
// host): it never deletes the object.
template <typename T>
std::shared_ptr<T> unowned(T &object) {
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

// What every provider has: the name it is known and reported by. Providers
// are declared once, as constants; their address is their identity.
class ProviderBase {
public:
    explicit ProviderBase(std::string name) : _name(std::move(name)) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;

    const std::string &name() const { return _name; }

private:
    std::string _name;
};

// A replacement of one provider's factory for one container, given at the
// container's creation.
struct Override {
    const ProviderBase *provider;
    std::function<std::shared_ptr<void>(Ref &)> factory;
};

// A single object per container, built by the factory on first read. The
// factory reads what it is built from through the Ref and may register
// disposal hooks there.
template <typename T>
class Provider final : public ProviderBase {
public:
    using Factory = std::function<std::shared_ptr<T>(Ref &)>;

    Provider(std::string name, Factory factory)
        : ProviderBase(std::move(name)), _factory(std::move(factory)) {}

    const Factory &factory() const { return _factory; }

    Override overrideWith(Factory factory) const {
        return {this,
                [factory = std::move(factory)](Ref &ref) -> std::shared_ptr<void> { return factory(ref); }};
    }
    // The container shares the object.
    Override overrideWithValue(std::shared_ptr<T> value) const {
        return overrideWith([value = std::move(value)](Ref &) { return value; });
    }
    // A copy of the value.
    template <typename V = T>
    requires std::copy_constructible<V> Override overrideWithValue(V value)
    const { return overrideWithValue(std::make_shared<T>(std::move(value))); }
    // An object the caller owns and keeps alive for the container's life.
    Override overrideWithInstance(T &instance) const { return overrideWithValue(unowned(instance)); }

private:
    Factory _factory;
};

// A provider per key (a song id, say), each a single object per container made
// on first read of its key. Key is ordered (operator<).
template <typename T, typename Key>
class ProviderFamily {
public:
    using Factory = std::function<std::shared_ptr<T>(Ref &, const Key &)>;

    ProviderFamily(std::string name, Factory factory)
        : _name(std::move(name)), _factory(std::move(factory)) {}
    ProviderFamily(const ProviderFamily &) = delete;
    ProviderFamily &operator=(const ProviderFamily &) = delete;

    const std::string &name() const { return _name; }
    const Factory &factory() const { return _factory; }

private:
    std::string _name;
    Factory _factory;
};

}  // namespace zt::providers
