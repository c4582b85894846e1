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

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>
#include <optional>

class TradeCatalogue;

namespace catalogue {
using Text = QByteArrayView;
// TradeCatalogue::send, for the builders of the areas.
bool send(TradeCatalogue& catalogue, const char* selector, std::initializer_list<QByteArrayView> args,
          std::optional<int> type);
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
