#pragma once

#include <QString>

// The match length of a category, from a team's or a competition's name: seniors and juveniles
// 90 minutes, cadetes 80, infantiles 70, fútbol 7 (alevines, benjamines) 50 and prebenjamines 40;
// 90 where the name says none of them. The season figures count minutes against it and the
// calendar's events last it, with the break.
int duracionPartido(const QString &nombre);

// The break between the halves of a match of `duracion` minutes.
int descansoPartido(int duracion);
