#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace engine {

// Shows its children (and its own content) only where its stencil node draws, or only where it
// does not when inverted. With an alpha threshold below 1 only the stencil's pixels whose alpha is
// above it count. The stencil is not a child: it shares the clipping node's transform and life on
// stage but is never drawn. Clipping nodes nest.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    // Without a visible stencil nothing is masked: an inverted clip shows everything, a plain one
    // nothing.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
