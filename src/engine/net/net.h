#pragma once
// The public header of the network layer: HTTP GET off the main thread, with results handed to
// the main thread at a fixed point of the frame.
//
//   auto request = engine().find<engine::Http>()->get(address, engine::HttpLimits::text());
//   while (!request->done()) co_await nextFrame();
//   if (request->failed()) ...

#include "engine/net/http.h"
