#include "engine/core/Ref.h"

namespace engine {

RefTarget::~RefTarget() {
  if (!cell_) return;
  cell_->target = nullptr;
  detail::Release(cell_);  // drops the target's own hold on the cell
}

RefCell* RefTarget::Cell() {
  if (!cell_) cell_ = new RefCell{this, 1};  // NOLINT(cppcoreguidelines-owning-memory): refcounted
  return cell_;
}

namespace detail {
void Release(RefCell* c) {
  if (c && --c->refs == 0) delete c;  // NOLINT(cppcoreguidelines-owning-memory): refcounted
}
}  // namespace detail

}  // namespace engine
