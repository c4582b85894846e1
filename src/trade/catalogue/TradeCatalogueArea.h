#pragma once
// What every business area of the trading function catalogue shares: the
// argument type of the request builders and the way an area reaches the
// whole catalogue.
//
// An area is one part of TradeCatalogue (TradeCatalogue.h): its engine
// fields, named as the trading screens read them, its request builders
// and the reply parsers that need code of their own. Builder arguments are
// texts copied byte for byte into the request (the screens encode them,
// as a rule in GB18030); a trailing int is kept in the area's type field
// and not sent. A builder returns false when the request was refused
// (responseError tells the observers why); nothing is sent then.
//
// A builder of six or more texts takes them as one struct whose members
// are named by what they carry, declared in wire order, so that a caller
// writes request11116({.business = ..., .accountType = ..., ...}, type).
// Designated initializers must follow the declaration order: a caller that
// lists them out of order does not compile. The struct's members become the
// request's arguments in declaration order (sendRequest below); a struct
// whose member count differs from the selector's arguments does not
// compile.

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <type_traits>

class TradeCatalogue;

namespace catalogue {
using Text = QByteArrayView;
// TradeCatalogue::send, for the builders of the areas.
bool send(TradeCatalogue& catalogue, const char* selector, std::initializer_list<QByteArrayView> args,
          std::optional<int> type);

// The number of members of a request struct: the most texts it can be
// brace-initialised from.
struct AnyText {
    operator Text() const;
};
template <class Request, class... Texts>
consteval std::size_t memberCount()
{
    if constexpr (requires { Request{Texts{}..., AnyText{}}; })
        return memberCount<Request, Texts..., AnyText>();
    else
        return sizeof...(Texts);
}

consteval std::size_t selectorArguments(const char* selector)
{
    std::size_t colons = 0;
    for (; *selector; ++selector)
        colons += *selector == ':';
    return colons;
}

// A selector whose arguments (one per colon, the trailing int included)
// match the members of Request; any other does not compile.
template <class Request, bool Typed>
struct SelectorOf {
    const char* text;
    consteval SelectorOf(const char* selector) : text(selector)
    {
        if (selectorArguments(selector) != memberCount<Request>() + (Typed ? 1 : 0))
            throw "the request struct's members differ from the selector's arguments";
    }
};

// Sends the members of a request struct as the texts of the builder, in
// declaration order.
template <class Request>
bool sendMembers(TradeCatalogue& catalogue, const char* selector, const Request& r, std::optional<int> type)
{
    constexpr std::size_t n = memberCount<Request>();
    static_assert(n >= 6 && n <= 12, "a request struct has six to twelve members");
    if constexpr (n == 6) {
        const auto& [a1, a2, a3, a4, a5, a6] = r;
        return send(catalogue, selector, {a1, a2, a3, a4, a5, a6}, type);
    } else if constexpr (n == 7) {
        const auto& [a1, a2, a3, a4, a5, a6, a7] = r;
        return send(catalogue, selector, {a1, a2, a3, a4, a5, a6, a7}, type);
    } else if constexpr (n == 8) {
        const auto& [a1, a2, a3, a4, a5, a6, a7, a8] = r;
        return send(catalogue, selector, {a1, a2, a3, a4, a5, a6, a7, a8}, type);
    } else if constexpr (n == 9) {
        const auto& [a1, a2, a3, a4, a5, a6, a7, a8, a9] = r;
        return send(catalogue, selector, {a1, a2, a3, a4, a5, a6, a7, a8, a9}, type);
    } else if constexpr (n == 10) {
        const auto& [a1, a2, a3, a4, a5, a6, a7, a8, a9, a10] = r;
        return send(catalogue, selector, {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10}, type);
    } else if constexpr (n == 11) {
        const auto& [a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11] = r;
        return send(catalogue, selector, {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11}, type);
    } else {
        const auto& [a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12] = r;
        return send(catalogue, selector, {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12}, type);
    }
}

template <class Request>
bool sendRequest(TradeCatalogue& catalogue, std::type_identity_t<SelectorOf<Request, true>> selector,
                 const Request& r, int type)
{
    return sendMembers(catalogue, selector.text, r, type);
}
template <class Request>
bool sendRequest(TradeCatalogue& catalogue, std::type_identity_t<SelectorOf<Request, false>> selector,
                 const Request& r)
{
    return sendMembers(catalogue, selector.text, r, std::nullopt);
}
} // namespace catalogue

// Opens an area class: self() is the catalogue the area is part of.
#define QNV_CATALOGUE_AREA(Area)  \
public:                           \
    using Text = catalogue::Text; \
                                  \
protected:                        \
    TradeCatalogue& self();       \
                                  \
public:

// Defines self() of an area (in a file that sees TradeCatalogue).
#define QNV_CATALOGUE_AREA_SELF(Area) \
    TradeCatalogue& Area::self() { return static_cast<TradeCatalogue&>(*this); }
