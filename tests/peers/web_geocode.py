"""The geocoding service of the branch locator on the loopback web peer.

    GET /maps/api/geocode/json?latlng=LAT,LNG&language=zh-CN&sensor=true

answers a JSON document {"status", "results": [{"address_components",
"formatted_address", "geometry": {"location": {"lat", "lng"}}}]}. The answer
comes from the fixture chosen over the control port ({"cmd": "set",
"geocode": NAME, "geocode_delay_ms": N}); "auto" (the default) picks the
city of the fixed places below nearest to the position asked for:

  auto            the nearest of PLACES (sublocality, then locality)
  shanghai        上海市 with a sublocality 浦东新区 listed before it
  sublocality     only a sublocality (浦东新区)
  state_only      no city component: the province (广东省)
  address_only    neither city nor province: the formatted address
  hangzhou        杭州市, a city the branch service does not list
  hongkong        country code HK
  abroad          country code US (outside the four the client accepts)
  empty           "results" empty (ZERO_RESULTS)
  not_json        a body that is not JSON

Every request is counted with its query (stats "geocode").
"""

import json
import math
import threading
import time

import peerkit

GEOCODE_PATH = "/maps/api/geocode/json"


def component(long_name, short_name, *types):
    return {"long_name": long_name, "short_name": short_name, "types": list(types)}


def result(components, formatted, lat, lng):
    return {"address_components": components, "formatted_address": formatted,
            "geometry": {"location": {"lat": lat, "lng": lng}}}


CHINA = component("中国", "CN", "country", "political")

# City -> (latitude, longitude, result).
PLACES = {
    "上海": (31.2304, 121.4737, result([component("100号", "100", "street_number"),
                                        component("世纪大道", "世纪大道", "route"),
                                        component("浦东新区", "浦东新区", "sublocality", "political"),
                                        component("上海市", "上海市", "locality", "political"),
                                        component("上海市", "上海市", "administrative_area_level_1"),
                                        CHINA,
                                        component("200120", "200120", "postal_code")],
                                       "中国上海市浦东新区世纪大道100号", 31.2304, 121.4737)),
    "深圳": (22.5431, 114.0579, result([component("福田区", "福田区", "sublocality", "political"),
                                        component("深圳市", "深圳市", "locality", "political"),
                                        component("广东省", "广东省", "administrative_area_level_1"),
                                        CHINA], "中国广东省深圳市福田区", 22.5431, 114.0579)),
    "北京": (39.9042, 116.4074, result([component("西城区", "西城区", "sublocality", "political"),
                                        component("北京市", "北京市", "locality", "political"),
                                        CHINA], "中国北京市西城区", 39.9042, 116.4074)),
}

FIXTURES = {
    "shanghai": lambda lat, lng: [PLACES["上海"][2]],
    "sublocality": lambda lat, lng: [result([component("浦东新区", "浦东新区", "sublocality"), CHINA],
                                            "中国上海市浦东新区", lat, lng)],
    "state_only": lambda lat, lng: [result([component("广东省", "广东省", "administrative_area_level_1"), CHINA],
                                           "中国广东省", lat, lng)],
    "address_only": lambda lat, lng: [result([CHINA], "中国南海诸岛", lat, lng)],
    "hangzhou": lambda lat, lng: [result([component("杭州市", "杭州市", "locality"), CHINA],
                                         "中国浙江省杭州市", lat, lng)],
    "hongkong": lambda lat, lng: [result([component("香港", "香港", "locality"),
                                          component("香港", "HK", "country")], "香港", lat, lng)],
    "abroad": lambda lat, lng: [result([component("New York", "NY", "locality"),
                                        component("United States", "US", "country")],
                                       "New York, NY, USA", lat, lng)],
    "empty": lambda lat, lng: [],
}
NAMES = ("auto", "not_json") + tuple(FIXTURES)


def nearest(lat, lng):
    def squared(place):
        plat, plng, _ = place
        return (plat - lat) ** 2 + ((plng - lng) * math.cos(math.radians(lat))) ** 2
    return [min(PLACES.values(), key=squared)[2]]


def answer(name, lat, lng):
    if name == "not_json":
        return b"<html>not json</html>"
    results = nearest(lat, lng) if name == "auto" else FIXTURES[name](lat, lng)
    document = {"status": "OK" if results else "ZERO_RESULTS", "results": results}
    return json.dumps(document, ensure_ascii=False).encode("utf-8")


def install(peer_class):
    """Puts the geocoding path in front of the peer's routes and its settings into "set"."""
    own_route, own_set, own_reset = peer_class.route_http, peer_class.control_set, peer_class.reset_data

    def reset_data(self):
        own_reset(self)
        self.geocode = "auto"
        self.geocode_delay_ms = 0
        self.geocode_queries = []
        self.geocode_lock = getattr(self, "geocode_lock", threading.Lock())

    def control_set(self, command):
        own = {k: v for k, v in command.items() if not k.startswith("geocode")}
        reply = own_set(self, own)
        name = command.get("geocode", self.geocode)
        if name not in NAMES:
            raise ValueError("unknown geocode fixture %r" % (name,))
        delay = peerkit.int_param(command, "geocode_delay_ms", self.geocode_delay_ms, 0, 120000)
        with self.geocode_lock:
            self.geocode, self.geocode_delay_ms = name, delay
        reply.update({"geocode": name, "geocode_delay_ms": delay})
        return reply

    def route_http(self, request, keep_alive):
        if request.method != "GET" or request.path != GEOCODE_PATH:
            return own_route(self, request, keep_alive)
        self.stats.path(request.target)
        query = {k: v[0] for k, v in request.query.items()}
        with self.geocode_lock:
            self.geocode_queries.append(query)
            name, delay = self.geocode, self.geocode_delay_ms
        try:
            lat, lng = (float(x) for x in query.get("latlng", "").split(","))
        except ValueError:
            return peerkit.http_response(400, "Bad Request", b"", "text/plain", keep_alive)
        if delay:
            time.sleep(delay / 1000.0)
        return peerkit.http_response(200, "OK", answer(name, lat, lng), "application/json; charset=utf-8",
                                     keep_alive)

    own_stats = peer_class.control_stats

    def control_stats(self, command):
        snapshot = own_stats(self, command)
        with self.geocode_lock:
            snapshot["geocode"] = list(self.geocode_queries)
        return snapshot

    peer_class.control_stats = control_stats
    peer_class.reset_data = reset_data
    peer_class.control_set = control_set
    peer_class.route_http = route_http
