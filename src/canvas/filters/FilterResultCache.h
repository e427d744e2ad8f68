// Results of our filters handed out again while their inputs stay the same. The canvas rebuilds
// its whole filter graph on every redraw; when a filter is asked again with the same input image
// (the same node), the same numbers and the same region, it gets back the very image it made
// before. Later filters therefore see an unchanged input too, and where the result keeps its
// pixels (a PixelMemoNode over an expensive stage) they are read instead of computed: after a
// change further down the chain (exposure, say), the expensive stages cost nothing.
//
// The cache holds a few dozen results, dropping the one asked for longest ago; each holds its
// input alive while it is kept.
#pragma once

#include "platform/ci/Image.h"
#include "platform/ci/Rect.h"

#include <functional>
#include <string>
#include <vector>

class FilterResultCache {
public:
    struct Key {
        std::string what;
        ci::Image input;
        std::vector<double> numbers;
        ci::Rect region;

        friend bool operator==(const Key&, const Key&) = default;
    };

    static constexpr std::size_t capacity = 48;

    // The image made earlier for key, or make()'s image, remembered for key (a null image is
    // not remembered). make runs without the cache's lock, so it may use the cache itself.
    static ci::Image remembered(const Key& key, const std::function<ci::Image()>& make);

    static std::size_t size();
    static void clear();
};
