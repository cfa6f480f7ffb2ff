#include "VexaRegrasMovimento.h"

#include <gtest/gtest.h>

namespace {

using M = TMovimentoBem;
const QDate Dia(2024, 3, 20);

// A write-off or a transfer is cancelled when no movement follows it: none of a
// later day, and no operation of its day stored after it.
bool PodeCancelar(const std::vector<M> &movs, qint64 operacao)
{
    for (const auto &m : movs)
        if (m.CodigoOperacao == operacao)
            return !VexaRegrasMovimento::PossuiMovimentoAposData(movs, m.Data, operacao);
    return false;
}

TEST(RegrasMovimento, CancelamentoDeOperacoesDoMesmoDia)
{
    struct Caso {
        const char *nome;
        std::vector<M> movimentos;
        qint64 operacao;
        bool podeCancelar;
    };
    const Caso casos[] = {
        {"lone write-off", {{M::Baixa, 10, Dia}}, 10, true},
        {"two write-offs of a day: the later one", {{M::Baixa, 10, Dia}, {M::Baixa, 11, Dia}}, 11, true},
        {"two write-offs of a day: the earlier one", {{M::Baixa, 10, Dia}, {M::Baixa, 11, Dia}}, 10, false},
        {"one operation on two allocations", {{M::Baixa, 10, Dia}, {M::Baixa, 10, Dia}}, 10, true},
        {"a transfer later that day", {{M::Baixa, 10, Dia}, {M::Transferencia, 11, Dia}}, 10, false},
        {"a transfer after a write-off of its day", {{M::Baixa, 10, Dia}, {M::Transferencia, 11, Dia}}, 11, true},
        {"a transfer, a write-off later that day", {{M::Transferencia, 10, Dia}, {M::Baixa, 11, Dia}}, 10, false},
        {"a write-off after a transfer of its day", {{M::Transferencia, 10, Dia}, {M::Baixa, 11, Dia}}, 11, true},
        {"a transfer after a write-off, a write-off days later",
         {{M::Baixa, 10, Dia}, {M::Transferencia, 11, Dia}, {M::Baixa, 12, Dia.addDays(2)}}, 11, false},
        {"last of its day, a movement days later",
         {{M::Baixa, 10, Dia}, {M::Baixa, 11, Dia}, {M::Transferencia, 12, Dia.addDays(3)}}, 11, false},
        {"a merge the next day", {{M::Baixa, 10, Dia}, {M::Aglutinacao, 0, Dia.addDays(1)}}, 10, false},
        {"earlier movements do not count", {{M::Transferencia, 9, Dia.addDays(-5)}, {M::Baixa, 10, Dia}}, 10, true},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(PodeCancelar(c.movimentos, c.operacao), c.podeCancelar) << c.nome;
        EXPECT_EQ(VexaRegrasMovimento::EhUltimaOperacaoDoDia(c.movimentos, c.operacao), c.podeCancelar) << c.nome;
    }
}

// A new write of a day (a transfer, a residual value change, a configuration)
// comes after every operation already stored that day: only a movement of a
// later day follows it.
TEST(RegrasMovimento, OperacoesDoDiaVemAntesDeUmaGravacaoDoDia)
{
    struct Caso {
        const char *nome;
        std::vector<M> movimentos;
        bool posterior;
    };
    const Caso casos[] = {
        {"a write-off of the day", {{M::Baixa, 10, Dia}}, false},
        {"two write-offs of the day", {{M::Baixa, 10, Dia}, {M::Baixa, 11, Dia}}, false},
        {"a write-off and a transfer of the day", {{M::Baixa, 10, Dia}, {M::Transferencia, 11, Dia}}, false},
        {"a merge of the day", {{M::Baixa, 10, Dia}, {M::Aglutinacao, 0, Dia}}, false},
        {"two write-offs of the day, a transfer the next",
         {{M::Baixa, 10, Dia}, {M::Baixa, 11, Dia}, {M::Transferencia, 12, Dia.addDays(1)}},
         true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(VexaRegrasMovimento::PossuiMovimentoAposData(c.movimentos, Dia), c.posterior) << c.nome;
}

TEST(RegrasMovimento, MovimentoAposData)
{
    const std::vector<M> movs = {{M::Transferencia, 10, Dia}, {M::Aglutinacao, 0, Dia}};
    EXPECT_FALSE(VexaRegrasMovimento::PossuiMovimentoAposData(movs, Dia));           // a lone transfer of the day
    EXPECT_TRUE(VexaRegrasMovimento::PossuiMovimentoAposData(movs, Dia.addDays(-1)));
    EXPECT_TRUE(VexaRegrasMovimento::PossuiMovimentoAposData(movs, QDate()));        // no date: any movement
    EXPECT_FALSE(VexaRegrasMovimento::PossuiMovimentoAposData({}, QDate()));
    EXPECT_FALSE(VexaRegrasMovimento::EhUltimaOperacaoDoDia(movs, 0));                // a merge is no operation
}

} // namespace
