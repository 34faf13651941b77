/*
 * Turns typed member calls into requests on the channel and checks each reply before its value is
 * handed on. The typed helpers go through call() and then through only() or walked(), so a missing
 * reply, a refused one and one of unexpected shape all become the same empty result. List walks
 * keep their position in the list's own handle.
 */
#include "cadstar/automation.h"

namespace hexlet::cadstar {

namespace {

template <typename T>
std::optional<T> only(const std::optional<Reply>& reply)
{
    // Exactly one value is accepted, and below it must hold type T; nothing is converted, so a
    // number where text is expected counts as failure.
    if (!reply || !reply->ok || reply->values.size() != 1)
        return std::nullopt;
    if (const T* v = std::get_if<T>(&reply->values.front()))
        return *v;
    return std::nullopt;
}

// A walk's answer: found (with the object delivered) or not.
std::optional<std::pair<bool, Handle>> walked(const std::optional<Reply>& reply)
{
    if (!reply || !reply->ok || reply->values.size() != 2)
        return std::nullopt;
    const bool* found = std::get_if<bool>(&reply->values[0]);
    const Handle* item = std::get_if<Handle>(&reply->values[1]);
    if (!found || !item)
        return std::nullopt;
    return std::pair{*found, *item};
}

}  // namespace

std::optional<Reply> Object::call(Member m, std::vector<Value> args) const
{
    // No object has nothing to address, so the call fails here without a request.
    if (isNothing())
        return std::nullopt;
    return channel_->call(Request{m, handle_, std::move(args)});
}

bool Object::callDone(Member m, std::vector<Value> args) const
{
    const std::optional<Reply> r = call(m, std::move(args));
    return r && r->ok;
}

std::optional<QString> Object::callText(Member m, std::vector<Value> args) const
{
    return only<QString>(call(m, std::move(args)));
}

std::optional<qint32> Object::callInt(Member m, std::vector<Value> args) const
{
    return only<qint32>(call(m, std::move(args)));
}

std::optional<bool> Object::callBool(Member m, std::vector<Value> args) const
{
    return only<bool>(call(m, std::move(args)));
}

std::optional<Handle> Object::callHandle(Member m, std::vector<Value> args) const
{
    return only<Handle>(call(m, std::move(args)));
}

std::optional<bool> Object::next(Member m, Handle& item)
{
    const auto w = walked(call(m));
    if (w && w->first) {
        item = w->second;
        // The list's handle goes out with the next request, so its sub carries the position: an
        // attribute's sub, otherwise the item's id. At the end or on failure it stays unchanged.
        handle_.sub = item.kind == Kind::Attribute ? item.sub : item.id;
    }
    return w ? std::optional<bool>(w->first) : std::nullopt;
}

std::optional<bool> ComponentList::Find(const QString& reference, Component& component) const
{
    const auto w = walked(call(Member::ListFind, {reference}));
    if (!w)
        return std::nullopt;
    // The caller's component is overwritten only when one was found.
    if (w->first)
        component = Component(channel_, w->second);
    return w->first;
}

Application applicationOn(std::shared_ptr<Channel> channel)
{
    return Application(std::move(channel), Handle{Kind::Application, 0, 0});
}

}  // namespace hexlet::cadstar
