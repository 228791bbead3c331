#pragma once

#include <QByteArray>

// A club of three teams: two competitions, one, and none.
inline const QByteArray equiposJson = R"([
  {"id_equipo":"10","nombre":"Burnaleda CF","competiciones":[
     {"id_grupo":"100","cmpnom":"Primera Regional - Grupo 2"},
     {"id_grupo":"101","cmpnom":"Copa Federación"}]},
  {"id_equipo":"11","nombre":"Burnaleda CF Juvenil","competiciones":[
     {"id_grupo":"110","cmpnom":"Juvenil Preferente"}]},
  {"id_equipo":"12","nombre":"Burnaleda CF Benjamín","competiciones":[]}
])";

// A club whose first two teams have identifiers that are no text: shown, never selected.
inline const QByteArray equiposIdNoTexto = R"([
  {"id_equipo":7,"nombre":"Raro","competiciones":[
     {"id_grupo":"70","cmpnom":"Liga A"},
     {"id_grupo":"71","cmpnom":"Copa A"}]},
  {"id_equipo":null,"nombre":"Nulo","competiciones":[
     {"id_grupo":"80","cmpnom":"Liga B"}]},
  {"id_equipo":"10","nombre":"Bueno","competiciones":[
     {"id_grupo":"100","cmpnom":"Primera Regional"}]}
])";
