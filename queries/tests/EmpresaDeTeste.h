#pragma once
// The company the query tests share: company 1 with branches 1 (Matriz) and 2
// (Filial Sul, "Sul"), accounts 100 "Máquinas" and 200 "Veículos", cost centres
// 10 "Produção" and 20 "Administração" and location 5 "Galpão".

#include "VexaTestKit.h"

inline void InserirEmpresaDeTeste()
{
    using VexaTest::Inserir;
    Inserir("EMPRESA", {{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "Empresa"}});
    Inserir("ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB"},
            {{1, 1, "Matriz", "Matriz"}, {1, 2, "Filial Sul", "Sul"}});
    Inserir("PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "CLASSIFCONTA", "DESCRCONTA", "TIPOCONTA"},
            {{1, 100, "1.2.01", "Máquinas", 2}, {1, 200, "1.2.02", "Veículos", 2}});
    Inserir("CENTROCUSTO",
            {"CODIGOEMPRESA", "CODIGOCENTROCUSTO", "CLASSIFCENTROCUSTO", "DESCRCENTROCUSTO", "TIPOCENTROCUSTO"},
            {{1, 10, "01", "Produção", 2}, {1, 20, "02", "Administração", 2}});
    Inserir("LOCALFISICO",
            {"CODIGOEMPRESA", "CODIGOLOCALFISICO", "CLASSIFLOCALFISICO", "DESCRLOCALFISICO", "TIPOLOCALFISICO"},
            {{1, 5, "1", "Galpão", 2}});
}
