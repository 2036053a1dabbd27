#pragma once
// Advert pacing settings, owned by NimbusAdsInstance. These are the game's only values.
struct AdData {
  int ngsCount = 2;     // interstitial requests per cycle after a shown advert
  int minNgsTim = 30;   // seconds: minimum time between adverts
  int ngsTim = 40;      // seconds: after this a cycle's countdown no longer holds an interstitial back
  bool banner = true;   // the banner may be shown
  bool isReview = true;
  bool busyAd = false;
  bool native = false;
};
