#pragma once
// The animated more-games icon: the icon pulses and two sparks run around a rectangle about
// it in opposite directions, one circuit every 3 s. Each move schedules the next.
#include "engine/core/Component.h"

/// More-games icon animation.
class type3Script : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> type3Spark1;
    engine::Ref<engine::GameObject> type3Spark2;
    engine::Ref<engine::GameObject> MGIcon;
    /// Seconds for a long side of the rectangle (a short side takes half).
    float sparkMoveSpeed = 1.0f;
    /// Reference point of the rectangle: the object's x, and its y − 0.9.
    float posX = 0.0f;
    float posY = 0.0f;

    void Start() override;
    void ScaleDown();
    void ScaleUp();
    /// The four legs of the spark circuit.
    void SparkStep1();
    void SparkStep2();
    void SparkStep3();
    void SparkStep4();
};
