/*
 * Registers the nine accessory lists with the type builder, each under its own member name. The
 * chain is written out by hand, so a package added to the struct has to be added here as well.
 */
#include "core/EnemyPackages.h"

namespace BaseCore {

void EnemyPackages::Reflect(::engine::TypeBuilder<EnemyPackages>& type) {
  type.Field("packageCowboy", &EnemyPackages::packageCowboy)
      .Field("packageCleaner", &EnemyPackages::packageCleaner)
      .Field("packageRoadWorker", &EnemyPackages::packageRoadWorker)
      .Field("packageMechanic", &EnemyPackages::packageMechanic)
      .Field("packageMiner", &EnemyPackages::packageMiner)
      .Field("packageMusician", &EnemyPackages::packageMusician)
      .Field("packageMexican", &EnemyPackages::packageMexican)
      .Field("packageSheriff", &EnemyPackages::packageSheriff)
      .Field("packageChinese", &EnemyPackages::packageChinese);
}

}  // namespace BaseCore
