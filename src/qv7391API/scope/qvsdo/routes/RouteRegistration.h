// Keeps a route in its set's list for exactly as long as the route exists, so the set can walk
// its routes in the order they were made without owning them.
#pragma once

#include <algorithm>
#include <vector>

namespace qvsdo {

template <class Route>
class RouteRegistration {
 public:
  using List = std::vector<Route*>;

  RouteRegistration(List& list, Route* route) : list_(&list), route_(route) { list.push_back(route); }
  RouteRegistration(const RouteRegistration&) = delete;
  RouteRegistration& operator=(const RouteRegistration&) = delete;
  ~RouteRegistration() {
    const auto entry = std::find(list_->begin(), list_->end(), route_);
    if (entry != list_->end()) list_->erase(entry);
  }

 private:
  List* list_;
  Route* route_;
};

}  // namespace qvsdo
