// The data layer lives in ado.h, Literales.h and TraductorJet.h; this unit keeps the library non-empty while it grows.
