#pragma once
// Easing over any interval action, a whole sequence included: the wrapper runs for
// the inner action's duration and hands it eased progress (see EaseCurves.hpp).
//
//   node->runAction(EaseBounceOut::create(Sequence::create(a, b)));
//   EaseIn::create(move, 3.0f);          // rate
//   EaseElasticOut::create(scale, 0.2f); // period

#include "engine/action/ActionInterval.hpp"
#include "engine/action/EaseCurves.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    bool initWithAction(ActionInterval* action, EaseKind kind, float parameter);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    ActionEase* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }
    EaseKind getKind() const { return kind_; }
    float getParameter() const { return parameter_; }

  protected:
    // The same easing of another action.
    static ActionEase* make(ActionInterval* action, EaseKind kind, float parameter);

    RefPtr<ActionInterval> inner_;
    EaseKind kind_ = EaseKind::In;
    float parameter_ = 2.0f;
};

// One easing kind; create() takes the inner action and, where the kind has one, the
// rate or period.
template <EaseKind Kind> class Ease final : public ActionEase {
  public:
    static Ease* create(ActionInterval* action, float parameter = defaultEaseParameter(Kind))
    {
        return action ? createAutoreleased<Ease>(action, parameter) : nullptr;
    }
    bool init(ActionInterval* action, float parameter) { return initWithAction(action, Kind, parameter); }
};

using EaseIn = Ease<EaseKind::In>;
using EaseOut = Ease<EaseKind::Out>;
using EaseInOut = Ease<EaseKind::InOut>;
using EaseSineIn = Ease<EaseKind::SineIn>;
using EaseSineOut = Ease<EaseKind::SineOut>;
using EaseSineInOut = Ease<EaseKind::SineInOut>;
using EaseBackIn = Ease<EaseKind::BackIn>;
using EaseBackOut = Ease<EaseKind::BackOut>;
using EaseBackInOut = Ease<EaseKind::BackInOut>;
using EaseBounceIn = Ease<EaseKind::BounceIn>;
using EaseBounceOut = Ease<EaseKind::BounceOut>;
using EaseBounceInOut = Ease<EaseKind::BounceInOut>;
using EaseElasticIn = Ease<EaseKind::ElasticIn>;
using EaseElasticOut = Ease<EaseKind::ElasticOut>;
using EaseElasticInOut = Ease<EaseKind::ElasticInOut>;

}  // namespace engine
